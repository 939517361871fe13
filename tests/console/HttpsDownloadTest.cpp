#include "HttpsServer.h"
#include "TestValues.h"
#include "support/CaseName.h"

#include "console/HttpsDownload.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;

using namespace std::chrono_literals;

const std::string document = "A:1:2,B:3:4";

class Download : public testing::Test {
protected:
    std::string get(const std::string& path, std::chrono::milliseconds limit = 15s) const {
        return getTrusting(server.certificate().string(), path, limit);
    }
    std::string getTrusting(const std::string& caFile, const std::string& path,
                            std::chrono::milliseconds limit = 15s) const {
        return downloadText(server.url(path), caFile, limit);
    }
    // The failure's text; fails the test when the download succeeds.
    std::string failure(const std::string& path, std::chrono::milliseconds limit = 15s,
                        std::optional<std::string> caFile = std::nullopt) const {
        try {
            const std::string body = getTrusting(caFile.value_or(server.certificate().string()), path, limit);
            ADD_FAILURE() << "downloaded " << body;
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return {};
    }

    HttpsServer server;
};

struct StatusCase : NamedCase {
    int status;
    bool succeeds;
};

class DownloadStatus : public Download, public testing::WithParamInterface<StatusCase> {};

TEST_P(DownloadStatus, OnlySuccessStatusesGiveTheBodyWhateverTheBodyHolds) {
    server.serve("/doc.txt", document, {.status = GetParam().status});

    if (GetParam().succeeds) {
        EXPECT_EQ(get("/doc.txt"), document);
    } else {
        EXPECT_NE(failure("/doc.txt").find(std::to_string(GetParam().status)), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Statuses, DownloadStatus,
                         testing::Values(StatusCase{{"ok200"}, 200, true}, StatusCase{{"last299"}, 299, true},
                                         StatusCase{{"first300"}, 300, false},
                                         StatusCase{{"notFound404"}, 404, false},
                                         StatusCase{{"serverError500"}, 500, false}),
                         byCaseName);

TEST_F(Download, BodyThatDoesNotEndInTimeIsAFailure) {
    server.serve("/slow.txt", document, {.trickle = true});

    // Long enough for the handshake on a busy machine, so that the limit falls while the body trickles.
    const std::string text = failure("/slow.txt", 3s);

    EXPECT_NE(text.find("timed out"), std::string::npos) << text;
}

TEST_F(Download, ServerWithoutATrustedCertificateIsRefused) {
    server.serve("/doc.txt", document);

    const std::string text = failure("/doc.txt", 15s, "");

    EXPECT_NE(text.find("certificate"), std::string::npos) << text;
}

TEST_F(Download, UnreadableCertificateFileIsAFailure) {
    server.serve("/doc.txt", document);

    const std::string text = failure("/doc.txt", 15s, "/nonexistent/cert.pem");

    EXPECT_NE(text.find("/nonexistent/cert.pem"), std::string::npos) << text;
}

struct CharsetCase : NamedCase {
    const char* contentType;
    std::string body;
    std::string text;
};

class DownloadCharset : public Download, public testing::WithParamInterface<CharsetCase> {};

TEST_P(DownloadCharset, BodyIsDecodedByTheDeclaredCharacterSet) {
    server.serve("/doc.txt", GetParam().body, {.contentType = GetParam().contentType});

    EXPECT_EQ(get("/doc.txt"), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, DownloadCharset,
    testing::Values(
        // A tone mark after its letter is one combined character, the last one included.
        CharsetCase{{"windows1258"},
                    "text/plain; charset=windows-1258",
                    "S\xf4ng H\xfd\xf5ng:1:2,H\xe0 N\xf4\xf2i",
                    "Sông Hương:1:2,Hà Nội"},
        CharsetCase{{"quotedLatin1"}, "text/plain;charset=\"ISO-8859-1\"", "caf\xe9:1:2", "café:1:2"},
        CharsetCase{{"noneIsUtf8"}, "text/plain", "Hà Nội:1:2", "Hà Nội:1:2"},
        CharsetCase{{"noContentType"}, "", "Hà Nội:1:2", "Hà Nội:1:2"},
        CharsetCase{{"invalidUtf8Replaced"}, "text/plain; charset=utf-8", "A\xff:1:2", "A\xEF\xBF\xBD:1:2"},
        CharsetCase{{"cutSequenceReplaced"}, "text/plain", "A:1:\xe1\xba", "A:1:\xEF\xBF\xBD"}),
    byCaseName);

TEST_F(Download, UnknownCharacterSetIsAFailure) {
    server.serve("/doc.txt", document, {.contentType = "text/plain; charset=x-no-such-set"});

    EXPECT_NE(failure("/doc.txt").find("x-no-such-set"), std::string::npos);
}

} // namespace
