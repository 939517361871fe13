#include "console/Quillmarsh.h"

#include "console/MessageBox.h"
#include "console/RecordBackup.h"
#include "network/ConsoleLog.h"
#include "network/Network.h"
#include "network/RunFlag.h"
#include "network/SessionManager.h"
#include "store/CorvaneRMS.h"

#include <QCloseEvent>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int gamePort = 2002;
constexpr int loadRuns = 3;

} // namespace

void Quillmarsh::Form1_Load() {
    RunFlag::bind(isRunning);
    for (;;) {
        isRunning = true;
        if (loadOnce()) {
            return;
        }
        // A copy first: the delete below would otherwise cost the operator every account for good.
        static_cast<void>(RecordBackup::copyRecords());
        CorvaneRMS::DeleteAllData();
        ++loadAttempts;
        if (loadAttempts >= loadRuns) {
            return;
        }
    }
}

bool Quillmarsh::loadOnce() {
    try {
        loadServerList();
        LoadNameServer();
        loadAccounts();
        loadClientSize();
        loadMapNames();
        ActiveServerSocket();
        return true;
    } catch (...) {
        return false;
    }
}

void Quillmarsh::ActiveServerSocket() {
    try {
        const auto handler = std::make_shared<SessionAcceptHandler>();
        Network& network = Network::gI().init();
        handler->initAction = &SessionAcceptHandler::onSessionInit;
        handler->disconnectAction = &SessionAcceptHandler::onSessionDisconnect;
        network.setAcceptHandler(handler);
        network.start(gamePort);
    } catch (const std::exception& error) {
        MessageBox::show(QString::fromStdString(console::errorText(error)), "Thông báo lỗi",
                         MessageBox::Icon::Error);
    }
}

void Quillmarsh::MyForm_FormClosing() {
    isRunning = false;
    closeClient();
    std::vector<std::shared_ptr<ISession>> sessions;
    {
        std::lock_guard guard(SessionManager::gI().sessionsLock);
        sessions = SessionManager::gI().sessions;
    }
    for (auto it = sessions.rbegin(); it != sessions.rend(); ++it) {
        try {
            (*it)->disconnect();
            (*it)->dispose();
        } catch (...) {
        }
    }
    std::fflush(stdout);
    std::_Exit(0);
}

void Quillmarsh::closeEvent(QCloseEvent* event) {
    event->accept();
    MyForm_FormClosing();
}
