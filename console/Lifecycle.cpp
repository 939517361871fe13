/*
 * Runs the window's start-up steps, retrying a failed run after setting the records aside, starts
 * the listener on the game port, and on closing stops clients, disconnects sessions and ends the
 * process.
 */
#include "console/Quillmarsh.h"

#include "console/MessageBox.h"
#include "console/RecordBackup.h"
#include "network/ConsoleLog.h"
#include "network/EndProcess.h"
#include "network/Network.h"
#include "network/RunFlag.h"
#include "network/SessionManager.h"

#include <QCloseEvent>

namespace {

constexpr int gamePort = 2002;
constexpr int loadRuns = 3;

} // namespace

void Quillmarsh::Form1_Load() {
    RunFlag::bind(isRunning);
    for (;;) {
        // Set again at the start of every run.
        isRunning = true;
        if (loadOnce()) {
            return;
        }
        // The records leave the store only by being kept, so the next run starts afresh without the
        // operator losing the account list for good.
        RecordBackup::keepRecords();
        ++loadAttempts;
        // loadAttempts is never reset, so after three failed runs the load gives up and the window
        // shows anyway.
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
    // Errors derived from std::exception are shown here and do not fail the run; only others reach
    // loadOnce.
    try {
        const auto handler = SessionAcceptHandler::makeToolHandler();
        Network& network = Network::gI().init();
        network.setAcceptHandler(handler);
        network.start(gamePort);
    } catch (const std::exception& error) {
        MessageBox::show(QString::fromStdString(linklog::errorText(error)), "Thông báo lỗi",
                         MessageBox::Icon::Error);
    }
}

void Quillmarsh::MyForm_FormClosing() {
    closeClientThenStop();
    SessionManager::disconnectAll();
    endProcess();
}

void Quillmarsh::closeEvent(QCloseEvent* event) {
    // Accepted first, since the closing that follows never returns.
    event->accept();
    MyForm_FormClosing();
}
