#include "console/Quillmarsh.h"

std::string Quillmarsh::GetContentFromUrl(const std::string&) {
    return {};
}

void Quillmarsh::ExtractServerInfo(const std::string&) {}

bool Quillmarsh::GetIPFromURL() {
    return false;
}

void Quillmarsh::LoadNameServer() {}

void Quillmarsh::getIPs_Click() {}

void Quillmarsh::loadServerList() {}
