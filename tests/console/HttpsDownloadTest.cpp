/*
 * Tests downloadText against a local HttpsServer: which statuses yield the body, the time limit on
 * a trickling body, certificate trust, charset decoding and byte-order marks, and following or
 * refusing redirects. The Download fixture provides get, which trusts the server's own
 * certificate, and failure, which expects a runtime_error and returns its message for the checks
 * to search. Redirect adds a second server, and a scratch folder for a certificate file that
 * trusts both.
 */
#include "HttpsServer.h"
#include "TestValues.h"
#include "support/CaseName.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

#include "console/HttpsDownload.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;

using namespace std::chrono_literals;

// A plain ASCII body, so the status, timeout and redirect cases do not depend on charset decoding.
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
            // Uses the server's own certificate unless a CA file is passed; an empty string is a
            // value, not nullopt, so it is used as given.
            const std::string body = getTrusting(caFile.value_or(server.certificate().string()), path, limit);
            ADD_FAILURE() << "downloaded " << body;
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        // Reached only after ADD_FAILURE; the empty text also makes the callers' find checks fail.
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
    // Only the status varies and the body is the same in every case, so success depends on the
    // status alone.
    server.serve("/doc.txt", document, {.status = GetParam().status});

    if (GetParam().succeeds) {
        EXPECT_EQ(get("/doc.txt"), document);
    } else {
        // The error text must carry the status number, for example "404".
        EXPECT_NE(failure("/doc.txt").find(std::to_string(GetParam().status)), std::string::npos);
    }
}

// The edges are 299 accepted and 300 refused, so as far as these cases go the accepted range is
// 200 to 299.
INSTANTIATE_TEST_SUITE_P(Statuses, DownloadStatus,
                         testing::Values(StatusCase{{"ok200"}, 200, true}, StatusCase{{"last299"}, 299, true},
                                         StatusCase{{"first300"}, 300, false},
                                         StatusCase{{"notFound404"}, 404, false},
                                         StatusCase{{"serverError500"}, 500, false}),
                         byCaseName);

TEST_F(Download, BodyThatDoesNotEndInTimeIsAFailure) {
    // trickle keeps the body from ever finishing, so only the 3-second limit can end the download.
    server.serve("/slow.txt", document, {.trickle = true});

    // Long enough for the handshake on a busy machine, so that the limit falls while the body trickles.
    const std::string text = failure("/slow.txt", 3s);

    EXPECT_NE(text.find("timed out"), std::string::npos) << text;
}

TEST_F(Download, ServerWithoutATrustedCertificateIsRefused) {
    server.serve("/doc.txt", document);

    // An empty CA file name is passed instead of the server's certificate, and the error is
    // expected to mention the certificate.
    const std::string text = failure("/doc.txt", 15s, "");

    EXPECT_NE(text.find("certificate"), std::string::npos) << text;
}

TEST_F(Download, UnreadableCertificateFileIsAFailure) {
    server.serve("/doc.txt", document);

    // The error text is expected to contain the path it was given.
    const std::string text = failure("/doc.txt", 15s, "/nonexistent/cert.pem");

    EXPECT_NE(text.find("/nonexistent/cert.pem"), std::string::npos) << text;
}

const std::string byteOrderMark = "\xEF\xBB\xBF";

// Text of the Basic Multilingual Plane in UTF-16LE, as Windows editors save "Unicode" text.
std::string utf16le(std::u16string_view text) {
    // Each 16-bit unit becomes its low byte, then its high byte; for example U+00E0 gives 0xE0,
    // then 0x00.
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

struct CharsetCase : NamedCase {
    const char* contentType;
    std::string body;
    std::string text;
};

class DownloadCharset : public Download, public testing::WithParamInterface<CharsetCase> {};

TEST_P(DownloadCharset, BodyIsDecodedByTheDeclaredCharacterSet) {
    // Each case serves raw bytes under a Content-Type header and expects the returned text as
    // UTF-8.
    server.serve("/doc.txt", GetParam().body, {.contentType = GetParam().contentType});

    EXPECT_EQ(get("/doc.txt"), GetParam().text);
}

// Covers a declared single-byte charset, a quoted charset name, a missing charset or Content-Type
// (read as UTF-8), invalid and cut-short UTF-8 sequences, and byte-order marks in UTF-8 and
// UTF-16LE.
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
        CharsetCase{{"cutSequenceReplaced"}, "text/plain", "A:1:\xe1\xba", "A:1:\xEF\xBF\xBD"},
        // A byte-order mark, as editors put before a saved text, is no part of the first name.
        CharsetCase{{"utf8ByteOrderMarkDropped"}, "text/plain", byteOrderMark + "A:1:2", "A:1:2"},
        CharsetCase{{"utf16leByteOrderMarkDropped"},
                    "text/plain; charset=UTF-16LE",
                    utf16le(u"\uFEFFHà Nội:1:2"),
                    "Hà Nội:1:2"},
        // Only at the very start: further on the same character is text.
        CharsetCase{{"onlyTheFirstMarkDropped"},
                    "text/plain; charset=utf-8",
                    byteOrderMark + byteOrderMark + "A:1:2," + byteOrderMark + "B:3:4",
                    byteOrderMark + "A:1:2," + byteOrderMark + "B:3:4"}),
    byCaseName);

TEST_F(Download, UnknownCharacterSetIsAFailure) {
    // The error must name the unknown charset as it was declared.
    server.serve("/doc.txt", document, {.contentType = "text/plain; charset=x-no-such-set"});

    EXPECT_NE(failure("/doc.txt").find("x-no-such-set"), std::string::npos);
}

// "/old.txt" of the list's server redirects; the other server, on a port of its own with a certificate of
// its own, is a second place the document may have moved to.
class Redirect : public Download {
protected:
    // A certificate file that makes both servers trusted.
    std::string bothTrusted() const {
        // PEM certificates can be concatenated, so one file holding both lets a single download
        // trust both servers across a hop.
        const std::filesystem::path both = folder.path() / "both.pem";
        testsupport::writeFile(both, testsupport::readFile(server.certificate()) +
                                         testsupport::readFile(other.certificate()));
        return both.string();
    }

    HttpsServer other;
    testsupport::ScratchFolder folder;
};

enum class Target { relativePath, otherPath, otherPort };

struct FollowedCase : NamedCase {
    int status;
    Target target;
};

class FollowedRedirect : public Redirect, public testing::WithParamInterface<FollowedCase> {};

TEST_P(FollowedRedirect, GivesTheNewAddressesDocumentDecodedByItsOwnCharacterSet) {
    const Target target = GetParam().target;
    // For otherPort the new document lives on the second server; otherwise it lives on the first
    // one, under another path.
    const HttpsServer& holder = target == Target::otherPort ? other : server;
    holder.serve("/new/doc.txt", "caf\xe9:1:2", {.contentType = "text/plain; charset=ISO-8859-1"});
    // The redirect reply has its own UTF-8 HTML type, so getting "café" back shows that the
    // target's own ISO-8859-1 charset decided the decoding.
    server.serve("/old.txt", "moved",
                 {.status = GetParam().status,
                  .contentType = "text/html; charset=utf-8",
                  .location = target == Target::relativePath ? "/new/doc.txt" : holder.url("/new/doc.txt")});

    EXPECT_EQ(downloadText(server.url("/old.txt"), bothTrusted()), "café:1:2");
    // The holder's last request must be the new path, which shows the hop actually reached it.
    EXPECT_EQ(holder.requests().back(), "/new/doc.txt");
}

// 301, 302, 307 and 308 each appear with at least one kind of target.
INSTANTIATE_TEST_SUITE_P(Redirects, FollowedRedirect,
                         testing::Values(FollowedCase{{"moved301Relative"}, 301, Target::relativePath},
                                         FollowedCase{{"found302OtherPath"}, 302, Target::otherPath},
                                         FollowedCase{{"moved301OtherPort"}, 301, Target::otherPort},
                                         FollowedCase{{"found302OtherPort"}, 302, Target::otherPort},
                                         FollowedCase{{"temporary307OtherPort"}, 307, Target::otherPort},
                                         FollowedCase{{"permanent308OtherPath"}, 308, Target::otherPath}),
                         byCaseName);

// A bare domain to its www host to a content network is three hops.
TEST_F(Redirect, ChainOfHopsBetweenPortsIsFollowed) {
    server.serve("/old.txt", "", {.status = 301, .location = other.url("/www.txt")});
    other.serve("/www.txt", "", {.status = 302, .location = server.url("/cdn.txt")});
    server.serve("/cdn.txt", "", {.status = 302, .location = other.url("/doc.txt")});
    other.serve("/doc.txt", document);

    EXPECT_EQ(downloadText(server.url("/old.txt"), bothTrusted()), document);
}

struct RefusedCase : NamedCase {
    // Builds the Location from both servers, since their ports are known only once they run.
    std::string (*location)(const HttpsServer& server, const HttpsServer& other);
    // Of the other server's "/new.txt".
    HttpsServer::Reply target;
    // false trusts only the first server's certificate, so the hop to the second must fail on
    // trust.
    bool otherTrusted;
    std::chrono::milliseconds limit;
    // Fragments that must each appear in the error text.
    std::vector<std::string> says;
};

class RefusedRedirect : public Redirect, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedRedirect, IsAFailureThatSaysWhy) {
    other.serve("/new.txt", document, GetParam().target);
    // The first server always answers 302, pointing to whatever location the case builds.
    server.serve("/old.txt", "", {.status = 302, .location = GetParam().location(server, other)});

    const std::string text = failure("/old.txt", GetParam().limit,
                                     GetParam().otherTrusted ? bothTrusted() : server.certificate().string());

    for (const std::string& part : GetParam().says) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " not in: " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Redirects, RefusedRedirect,
    testing::Values(
        RefusedCase{{"toPlainHttp"},
                    [](const HttpsServer&, const HttpsServer& other) {
                        // Same host and port as the HTTPS server but with the http scheme; the
                        // download must refuse it, and the error names both the redirect and the
                        // scheme.
                        return "http://" + other.host() + "/new.txt";
                    },
                    {},
                    true,
                    15s,
                    {"redirect", "http://"}},
        RefusedCase{{"loop"},
                    [](const HttpsServer& server, const HttpsServer&) { return server.url("/old.txt"); },
                    {},
                    true,
                    15s,
                    {"redirect"}},
        RefusedCase{{"untrustedCertificate"},
                    [](const HttpsServer&, const HttpsServer& other) { return other.url("/new.txt"); },
                    {},
                    false,
                    15s,
                    {"certificate"}},
        RefusedCase{{"finalNotFound"},
                    [](const HttpsServer&, const HttpsServer& other) { return other.url("/new.txt"); },
                    {.status = 404},
                    true,
                    15s,
                    {"404"}},
        // The time limit holds after a hop too; long enough for both handshakes on a busy machine, so that
        // it falls while the last body trickles.
        RefusedCase{{"finalTooSlow"},
                    [](const HttpsServer&, const HttpsServer& other) { return other.url("/new.txt"); },
                    {.trickle = true},
                    true,
                    3s,
                    {"timed out"}}),
    byCaseName);

} // namespace
