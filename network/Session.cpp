#include "network/Session.h"

#include "network/ArrayCast.h"
#include "network/Collector.h"
#include "network/ConsoleLog.h"
#include "network/IKeySessionHandler.h"
#include "network/IMessageSendCollect.h"
#include "network/Sender.h"
#include "network/SessionManager.h"
#include "network/Socket.h"
#include "network/StreamReader.h"
#include "network/StreamWriter.h"

#include <algorithm>
#include <pthread.h>
#include <stdexcept>
#include <thread>

namespace {

// The key text of every session; it may change only until the first session key is built from it.
struct KeyText {
    std::mutex lock;
    std::string text = Session::defaultKeyText;
    bool used = false;
};

KeyText& keyText() {
    // Never destroyed: the accept thread may still make a session while the process ends.
    static auto* key = new KeyText();
    return *key;
}

ByteArray keyBytes() {
    KeyText& key = keyText();
    std::lock_guard guard(key.lock);
    key.used = true;
    return ArrayCast::cast({reinterpret_cast<const std::uint8_t*>(key.text.data()), key.text.size()});
}

// Session threads are never joined: each ends by itself once the session is torn down, holding what it
// uses through its own references.
template <typename Body> void startDetached(std::atomic<bool>& started, const char* name, Body body) {
    if (started.exchange(true)) {
        throw std::logic_error(std::string("thread \"") + name + "\" already started");
    }
    try {
        std::thread thread([name, body = std::move(body)]() mutable {
            pthread_setname_np(pthread_self(), name);
            body();
        });
        thread.detach();
    } catch (...) {
        started = false;
        throw;
    }
}

} // namespace

void Session::setKeyText(std::string text) {
    KeyText& key = keyText();
    std::lock_guard guard(key.lock);
    if (key.used) {
        throw std::logic_error("Session::setKeyText: a session key has already been built from the key text");
    }
    key.text = std::move(text);
}

Session::Session(std::shared_ptr<Socket> socket) : key(keyBytes()), client(std::move(socket)) {}

std::shared_ptr<Session> Session::create(std::shared_ptr<Socket> socket) {
    std::shared_ptr<Session> session(new Session(socket));
    std::shared_ptr<StreamWriter> writer;
    try {
        writer = std::make_shared<StreamWriter>(socket);
    } catch (const std::exception& error) {
        linklog::writeLine(linklog::errorText(error));
    }
    session->sender = std::make_shared<Sender>(session, std::move(writer));
    session->collector = std::make_shared<Collector>(session, std::make_shared<StreamReader>(socket));
    return session;
}

Session::Links Session::links() {
    std::lock_guard guard(linksLock);
    return {client, sender, collector};
}

ISession& Session::setSendCollect(std::shared_ptr<IMessageSendCollect> codec) {
    auto [socket, out, in] = links();
    if (out) {
        out->setSendCollect(codec);
    }
    if (in) {
        in->setSendCollect(codec);
    }
    return *this;
}

ISession& Session::setMessageHandler(std::shared_ptr<IMessageHandler> handler) {
    if (auto in = links().collector) {
        in->setMessageHandler(std::move(handler));
    }
    return *this;
}

ISession& Session::setKeyHandler(std::shared_ptr<IKeySessionHandler> handler) {
    keyHandler = std::move(handler);
    return *this;
}

ISession& Session::startCollect() {
    if (auto in = links().collector) {
        startDetached(collectThreadStarted, "Collector", [in] { in->run(); });
    }
    return *this;
}

bool Session::isConnected() const {
    return connected;
}

void Session::sendMessage(std::shared_ptr<const Message> message) {
    if (!connected || !message) {
        return;
    }
    if (auto out = links().sender) {
        out->sendMessage(std::move(message));
    }
}

void Session::doSendMessage(std::shared_ptr<const Message> message) {
    if (!connected || !message) {
        return;
    }
    if (auto out = links().sender) {
        out->writeNow(*message);
    }
}

bool Session::writeFrame(IMessageSendCollect& codec, StreamWriter& output, const Message& message) {
    std::lock_guard guard(frameLock);
    if (!connected) {
        return false;
    }
    codec.doSendMessage(*this, output, message);
    return true;
}

void Session::disconnect() {
    // Cleared first: from here on no frame starts. And the listener, which adds a session only while it
    // is connected and under the same lock, never lists a session whose reading has already ended.
    connected = false;
    {
        auto& manager = SessionManager::gI();
        std::lock_guard guard(manager.sessionsLock);
        auto& list = manager.sessions;
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& s) { return s.get() == this; });
        if (it != list.end()) {
            list.erase(it);
        }
    }
    std::lock_guard guard(teardownLock);
    auto [socket, out, in] = links();
    if (out) {
        out->close();
    }
    if (in) {
        in->close();
    }
    if (socket) {
        socket->shutdown();
        // The connection takes no more bytes, so a frame still being written fails at once; only after
        // it may scrambling be turned off, or the rest of that frame would go out in clear.
        std::lock_guard frame(frameLock);
        keySent = false;
    }
    disposeLinks();
}

void Session::dispose() {
    std::lock_guard guard(teardownLock);
    disposeLinks();
}

void Session::disposeLinks() {
    Links dropped;
    {
        std::lock_guard guard(linksLock);
        dropped = {std::move(client), std::move(sender), std::move(collector)};
    }
    if (dropped.sender) {
        dropped.sender->dispose();
    }
    if (dropped.collector) {
        dropped.collector->dispose();
    }
}

void Session::sendKey() {
    if (!keyHandler) {
        throw std::runtime_error("key handler is null");
    }
    keyHandler->sendKey(*this);
}

const ByteArray& Session::getKey() const {
    return key;
}

bool Session::sentKey() const {
    return keySent;
}

void Session::setSentKey(bool sent) {
    keySent = sent;
    auto out = links().sender;
    if (!out) {
        return;
    }
    try {
        startDetached(sendThreadStarted, "Sender", [out] { out->run(); });
    } catch (const std::logic_error&) {
        throw;
    } catch (...) {
        // Keyed but without a "Sender" thread, the session would swallow every command: it ends instead.
        disconnect();
        throw;
    }
}
