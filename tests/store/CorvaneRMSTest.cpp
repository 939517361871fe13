/*
 * Checks the record format and basic behavior of CorvaneRMS. A record is a file named after it
 * that holds only the text XORed byte by byte with a repeating key, so the file size equals the
 * text size. Reads undo the XOR and decode UTF-8, putting U+FFFD in place of invalid sequences,
 * and a missing record reads as std::nullopt. Saves create an owner-only folder and file, and
 * DeleteAllData removes files but not subfolders.
 */
#include "StoreSandbox.h"

#include "store/CorvaneRMS.h"
#include "support/Files.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

class Record : public StoreSandbox {
protected:
    // The key this machine's saves are expected to use, built by keyWith from the store's prefix.
    static std::string ownKey() { return keyWith(CorvaneRMS::defaultKeyPrefix); }
};

const std::string vietnamese = "Tài khoản: Nguyễn Văn Ánh, máy chủ Hà Nội, ghi chú: đã đăng nhập";

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST_F(Record, FileHoldsTheTextXoredWithTheRepeatingKey) {
    const std::string key = ownKey();
    std::string text;
    // The text is at least three key lengths long, so the check also covers the key wrapping
    // around.
    while (text.size() < 3 * key.size()) {
        text += vietnamese;
    }

    CorvaneRMS::SaveData("account", text);

    const std::string file = readFile(record("account"));
    ASSERT_EQ(file.size(), text.size());
    for (std::size_t i = 0; i < file.size(); ++i) {
        // With an n-byte key, byte n pairs with key[0] again.
        ASSERT_EQ(static_cast<char>(file[i] ^ text[i]), key[i % key.size()]) << "byte " << i;
    }
    const CorvaneRMS::Bytes fileBytes(file.begin(), file.end());
    const CorvaneRMS::Bytes textBytes(text.begin(), text.end());
    EXPECT_EQ(CorvaneRMS::EncryptData(textBytes), fileBytes);
    EXPECT_EQ(CorvaneRMS::DecryptData(fileBytes), textBytes);
}

TEST_F(Record, ReadGivesBackWhatWasSaved) {
    const std::string key = ownKey();
    // Five key lengths plus three bytes, so the text ends part way through the key.
    const std::string longAscii(5 * key.size() + 3, 'q');
    const std::string texts[] = {
        "",
        "800|600",
        vietnamese,
        longAscii,
        vietnamese + vietnamese + vietnamese,
        "emoji \xF0\x9F\x98\x80 and Ư ơ ữ",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        CorvaneRMS::SaveData("serverList", text);
        // There is no header or terminator: the file is exactly as long as the text, 0 bytes for
        // the empty text.
        EXPECT_EQ(fs::file_size(record("serverList")), text.size());
        EXPECT_EQ(CorvaneRMS::ReadData("serverList"), text);
    }
}

TEST_F(Record, EmptyRecordIsStoredAndMissingOneIsNone) {
    // Reading before the folder exists gives nullopt, not an error.
    EXPECT_EQ(CorvaneRMS::ReadData("size"), std::nullopt) << "no store folder yet";

    CorvaneRMS::SaveData("size", "");

    EXPECT_TRUE(fs::is_regular_file(record("size")));
    EXPECT_EQ(fs::file_size(record("size")), 0u);
    EXPECT_EQ(CorvaneRMS::ReadData("size"), "");
    EXPECT_EQ(CorvaneRMS::ReadData("account"), std::nullopt);
}

TEST_F(Record, FirstSaveCreatesAFolderOnlyItsOwnerCanOpen) {
    ASSERT_FALSE(fs::exists(dataHome()));
    const mode_t oldMask = ::umask(0); // the modes must not depend on the caller's mask

    CorvaneRMS::SaveData("account", "a|b|c|d");

    ::umask(oldMask);
    EXPECT_EQ(modeOf(storeFolder()), 0700u);
    // The folder and the file get these exact modes regardless of the mask.
    EXPECT_EQ(modeOf(record("account")), 0600u);
    EXPECT_EQ(storeEntries(), std::set<std::string>{"account"});
}

TEST_F(Record, ShorterSecondSaveLeavesNoTail) {
    CorvaneRMS::SaveData("account", vietnamese);
    CorvaneRMS::SaveData("account", "ngắn");

    // The second save replaces the whole file, so nothing of the longer text remains.
    EXPECT_EQ(fs::file_size(record("account")), std::string("ngắn").size());
    EXPECT_EQ(CorvaneRMS::ReadData("account"), "ngắn");
    EXPECT_EQ(storeEntries(), std::set<std::string>{"account"});
}

TEST_F(Record, DeleteAllRemovesEveryFileButKeepsFolders) {
    CorvaneRMS::SaveData("serverList", "sv1:1.2.3.4:0");
    CorvaneRMS::SaveData("account", "");
    writeFile(storeFolder() / "notes.txt", "not a record");
    writeFile(storeFolder() / ".hidden", "x");
    fs::create_directories(storeFolder() / "backup" / "inner");
    writeFile(storeFolder() / "backup" / "account", "kept");

    // Non-record and hidden files are removed as well, while the backup folder and its contents
    // stay.
    CorvaneRMS::DeleteAllData();

    EXPECT_EQ(CorvaneRMS::ReadData("serverList"), std::nullopt);
    EXPECT_EQ(CorvaneRMS::ReadData("account"), std::nullopt);
    EXPECT_EQ(storeEntries(), std::set<std::string>{"backup"});
    EXPECT_EQ(readFile(storeFolder() / "backup" / "account"), "kept");
    EXPECT_TRUE(fs::is_directory(storeFolder() / "backup" / "inner"));
}

TEST_F(Record, DeleteAllWithoutFolderDoesNothing) {
    CorvaneRMS::DeleteAllData();

    // Deleting does not create the data folder.
    EXPECT_FALSE(fs::exists(dataHome()));
}

TEST_F(Record, RecordFromAnotherHostReadsAsAnotherTextOfTheSameLength) {
    const std::string otherKey = std::string(CorvaneRMS::defaultKeyPrefix) + "OTHERHOST";
    ASSERT_NE(otherKey, ownKey());
    // ASCII under two ASCII keys stays ASCII, so the length survives the UTF-8 decoding.
    const std::string text = "sv1:103.48.192.10:14445,sv2:103.48.192.11:14445";
    fs::create_directories(storeFolder());
    writeFile(record("serverList"), scramble(text, otherKey));

    const auto read = CorvaneRMS::ReadData("serverList");

    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), text.size());
    EXPECT_NE(*read, text);
    // The XOR with the other key, followed by the XOR with this machine's key.
    EXPECT_EQ(*read, scramble(scramble(text, otherKey), ownKey()));
}

TEST_F(Record, InvalidUtf8InAFileReadsAsReplacementCharacters) {
    fs::create_directories(storeFolder());
    writeFile(record("account"), scramble("ok \xC3( \xE2\x82", ownKey()));

    // The lone lead byte C3 before "(" and the cut-short E2 82 at the end each become one U+FFFD,
    // and the "(" itself is kept.
    EXPECT_EQ(CorvaneRMS::ReadData("account"), "ok \uFFFD( \uFFFD");
}

} // namespace
