/*
 * Holds the settings in force in one function-local static that starts as the defaults. read
 * builds a fresh value from the user's INI file key by key, each key falling back to its own
 * default. install replaces the value in force and passes the session key, the listen address and
 * the store key prefix on to the core.
 */
#include "console/Settings.h"

#include "network/Network.h"
#include "network/Session.h"
#include "store/CorvaneRMS.h"

#include <QSettings>

namespace {

Settings& inForce() {
    static Settings settings = Settings::defaults();
    return settings;
}

// QSettings gives back the fallback when the key is absent, so a missing key and the default read
// the same.
std::string value(const QSettings& file, const char* key, const std::string& fallback) {
    return file.value(QString::fromUtf8(key), QString::fromStdString(fallback)).toString().toStdString();
}

} // namespace

Settings Settings::defaults() {
    return {
        .sessionKey = Session::defaultKeyText,
        .listenAddress = Network::defaultListenAddress,
        .storeKeyPrefix = std::string(CorvaneRMS::defaultKeyPrefix),
        .serverListHost = "srv.orvandel.net",
        .serverListCaFile = "",
        .contactUrl = "https://orvandel.net/lien-he",
    };
}

Settings Settings::read() {
    // The INI format in the user scope: the organization and application names pick the file, and
    // a missing file reads as empty, so every key takes its default.
    const QSettings file(QSettings::IniFormat, QSettings::UserScope, "Orvandel", "Quillmarsh");
    const Settings fallback = defaults();
    return {
        .sessionKey = value(file, "link/sessionKey", fallback.sessionKey),
        .listenAddress = value(file, "link/listenAddress", fallback.listenAddress),
        .storeKeyPrefix = value(file, "store/keyPrefix", fallback.storeKeyPrefix),
        .serverListHost = value(file, "serverList/host", fallback.serverListHost),
        .serverListCaFile = value(file, "serverList/caFile", fallback.serverListCaFile),
        .contactUrl = value(file, "contact/url", fallback.contactUrl),
    };
}

const Settings& Settings::current() {
    return inForce();
}

void Settings::install(const Settings& settings) {
    inForce() = settings;
    // The copy in force changes first; any of the core's setters below may throw, and then the
    // later ones are not reached.
    Session::setKeyText(settings.sessionKey);
    Network::gI().setListenAddress(settings.listenAddress);
    CorvaneRMS::setKeyPrefix(settings.storeKeyPrefix);
}

std::string Settings::serverListUrl() const {
    // The host is used as stored, with no check or trimming, so a port or path in it passes into
    // the URL.
    return "https://" + serverListHost + "/srvip/jorra.txt";
}
