#include "HttpsServer.h"
#include "RealBoxes.h"
#include "TestValues.h"
#include "support/CaseName.h"
#include "support/Sandbox.h"

#include "console/MessageBox.h"
#include "console/Quillmarsh.h"
#include "console/Settings.h"
#include "store/CorvaneRMS.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;

const std::string documentPath = "/srvip/jorra.txt";

// A sandbox and a server, with the tool's settings pointing at that server before any window exists.
struct ServedSettings {
    ServedSettings() {
        sandbox.writeSettings("[serverList]\nhost=" + server.host() +
                              "\ncaFile=" + server.certificate().string() + "\n");
        Settings::install(Settings::read());
    }

    testsupport::Sandbox sandbox;
    HttpsServer server;
};

class ServerList : public testing::Test, protected ServedSettings {
protected:
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const ServerEntry& entry : window.servers) {
            result.push_back(entry.name);
        }
        return result;
    }
    std::vector<std::string> items() const {
        std::vector<std::string> result;
        for (int i = 0; i < window.cboSv->count(); ++i) {
            result.push_back(window.cboSv->itemText(i).toStdString());
        }
        return result;
    }
    static std::optional<std::string> record() { return CorvaneRMS::ReadData("serverList"); }
    void pressUpdate() { QTest::mouseClick(window.getIPs, Qt::LeftButton); }
    void startUp() {
        window.loadServerList();
        window.LoadNameServer();
    }

    Quillmarsh window;
};

TEST_F(ServerList, UpdateListsTheServersStoresTheDocumentAndSaysSo) {
    server.serve(documentPath, "A:1:2,B:3:4");

    pressUpdate();

    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(items(), names());
    EXPECT_EQ(window.cboSv->currentIndex(), -1);
    EXPECT_EQ(record(), "A:1:2,B:3:4");
    const auto shown = MessageBox::takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.toStdString(), "Thành công!");
    EXPECT_EQ(shown[0].caption.toStdString(), "Cập nhật danh sách các server");
    EXPECT_EQ(shown[0].icon, MessageBox::Icon::Information);
    EXPECT_EQ(server.requests(), std::vector<std::string>{documentPath});
}

TEST_F(ServerList, UpdateReplacesTheEarlierEntriesAlsoWithNone) {
    server.serve(documentPath, "A:1:2");
    pressUpdate();
    server.serve(documentPath, "");

    pressUpdate();

    EXPECT_TRUE(window.servers.empty());
    EXPECT_EQ(window.cboSv->count(), 0);
    EXPECT_EQ(record(), "");
}

struct FailureCase : NamedCase {
    int status;
};

class FailedUpdate : public ServerList, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailedUpdate, ShowsOneErrorBoxAndChangesNeitherListNorRecord) {
    server.serve(documentPath, "A:1:2");
    pressUpdate();
    window.cboSv->setCurrentIndex(0);
    MessageBox::takeShown();
    server.serve(documentPath, "Z:9:9", {.status = GetParam().status});

    pressUpdate();

    const auto shown = MessageBox::takeShown();
    ASSERT_EQ(shown.size(), 1u);
    const std::string text = shown[0].text.toStdString();
    EXPECT_EQ(text.rfind("Lỗi: ", 0), 0u) << text;
    EXPECT_NE(text.find(std::to_string(GetParam().status)), std::string::npos) << text;
    EXPECT_EQ(shown[0].caption.toStdString(), "Thông báo lỗi");
    EXPECT_EQ(shown[0].icon, MessageBox::Icon::Error);
    EXPECT_EQ(window.servers, (std::vector<ServerEntry>{{"A", "1", "2"}}));
    EXPECT_EQ(record(), "A:1:2");
    EXPECT_EQ(items(), std::vector<std::string>{"A"});
    EXPECT_EQ(window.cboSv->currentIndex(), -1);
}

INSTANTIATE_TEST_SUITE_P(Statuses, FailedUpdate,
                         testing::Values(FailureCase{{"notFound404"}, 404},
                                         FailureCase{{"serverError500"}, 500}),
                         byCaseName);

TEST_F(ServerList, ErrorBoxShowsTheCharsetTheServerNamedAsItStands) {
    const std::string charset = "<a href=https://example.invalid/x>Click to fix</a>";
    server.serve(documentPath, "A:1:2", {.contentType = "text/plain; charset=" + charset});

    const std::vector<SeenBox> seen = runWithRealBoxes([&] { pressUpdate(); });

    ASSERT_EQ(seen.size(), 1u);
    const std::string text = seen[0].text.toStdString();
    EXPECT_EQ(text.rfind("Lỗi: ", 0), 0u) << text;
    EXPECT_NE(text.find(charset), std::string::npos) << text;
    EXPECT_EQ(seen[0].format, Qt::PlainText);
    EXPECT_TRUE(window.servers.empty());
}

struct StoredCase : NamedCase {
    std::string stored;
    std::vector<std::string> names;
};

class StartUpWithRecord : public ServerList, public testing::WithParamInterface<StoredCase> {};

TEST_P(StartUpWithRecord, UsesTheStoredDocumentWithoutDownloading) {
    CorvaneRMS::SaveData("serverList", GetParam().stored);
    server.serve(documentPath, "B:3:4");

    startUp();

    EXPECT_EQ(names(), GetParam().names);
    EXPECT_EQ(items(), GetParam().names);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(MessageBox::takeShown().empty());
    EXPECT_EQ(record(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Records, StartUpWithRecord,
                         testing::Values(StoredCase{{"document"}, "A:1:2", {"A"}},
                                         StoredCase{{"empty"}, "", {}}),
                         byCaseName);

TEST_F(ServerList, StartUpWithoutRecordDownloadsAndStoresWithoutASuccessBox) {
    server.serve(documentPath, "B:3:4");

    startUp();

    EXPECT_EQ(items(), std::vector<std::string>{"B"});
    EXPECT_EQ(record(), "B:3:4");
    EXPECT_EQ(server.requests(), std::vector<std::string>{documentPath});
    EXPECT_TRUE(MessageBox::takeShown().empty());
}

TEST_F(ServerList, StartUpWhoseDownloadFailsShowsTheErrorAndListsNothing) {
    startUp();

    const auto shown = MessageBox::takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption.toStdString(), "Thông báo lỗi");
    EXPECT_TRUE(window.servers.empty());
    EXPECT_EQ(window.cboSv->count(), 0);
    EXPECT_EQ(record(), std::nullopt);
}

} // namespace
