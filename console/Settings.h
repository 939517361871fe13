#pragma once

#include <string>

// The tool's settings, read once at start from the user's INI file; a missing file or key means the
// default.
struct Settings {
    std::string sessionKey;
    std::string listenAddress;
    std::string storeKeyPrefix;
    std::string serverListHost;
    std::string serverListCaFile;
    std::string contactUrl;

    static Settings defaults();
    static Settings read();

    // The settings in force; defaults until install is called.
    static const Settings& current();
    // Makes these the settings in force and hands the core its part. Call once, before the window
    // exists: the core refuses a setting once it has been used.
    static void install(const Settings& settings);

    // https:// + host + the fixed path of the server-list document.
    std::string serverListUrl() const;
};
