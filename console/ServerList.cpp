#include "console/Quillmarsh.h"

#include "console/HttpsDownload.h"
#include "console/MessageBox.h"
#include "console/ServerDocument.h"
#include "console/Settings.h"
#include "store/CorvaneRMS.h"

#include <QComboBox>

namespace {

const std::string serverListRecord = "serverList";

} // namespace

std::string Quillmarsh::GetContentFromUrl(const std::string& url) {
    return downloadText(url, Settings::current().serverListCaFile);
}

void Quillmarsh::ExtractServerInfo(const std::string& text) {
    servers = parseServerDocument(text);
}

bool Quillmarsh::GetIPFromURL() {
    std::string text;
    try {
        text = GetContentFromUrl(Settings::current().serverListUrl());
    } catch (const std::exception& error) {
        MessageBox::show("Lỗi: " + QString::fromStdString(error.what()), "Thông báo lỗi",
                         MessageBox::Icon::Error);
        return false;
    }
    ExtractServerInfo(text);
    CorvaneRMS::SaveData(serverListRecord, text);
    return true;
}

void Quillmarsh::LoadNameServer() {
    cboSv->clear();
    for (const ServerEntry& entry : servers) {
        cboSv->addItem(QString::fromStdString(entry.name));
    }
    // The first item added to an empty list becomes the selection; nothing is to be selected.
    cboSv->setCurrentIndex(-1);
}

void Quillmarsh::getIPs_Click() {
    const bool ok = GetIPFromURL();
    LoadNameServer();
    if (ok) {
        MessageBox::show("Thành công!", "Cập nhật danh sách các server", MessageBox::Icon::Information);
    }
}

void Quillmarsh::loadServerList() {
    // A stored document, even an empty one, is used as it is: only the button fetches a newer one.
    if (const std::optional<std::string> text = CorvaneRMS::ReadData(serverListRecord)) {
        ExtractServerInfo(*text);
    } else {
        static_cast<void>(GetIPFromURL());
    }
}
