#include "network/Session.h"

#include "network/ArrayCast.h"
#include "network/Collector.h"
#include "network/IKeySessionHandler.h"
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

std::string& keyText() {
    static std::string text = Session::defaultKeyText;
    return text;
}

ByteArray keyBytes() {
    const std::string& text = keyText();
    return ArrayCast::cast({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Session threads are never joined: each ends by itself once the session is torn down, holding what it
// uses through its own references.
template <typename Body> void startDetached(std::atomic<bool>& started, const char* name, Body body) {
    if (started.exchange(true))
        throw std::logic_error(std::string("thread \"") + name + "\" already started");
    std::thread thread([name, body = std::move(body)]() mutable {
        pthread_setname_np(pthread_self(), name);
        body();
    });
    thread.detach();
}

} // namespace

void Session::setKeyText(std::string text) {
    keyText() = std::move(text);
}

Session::Session(std::shared_ptr<Socket> socket) : key(keyBytes()), client(std::move(socket)) {}

std::shared_ptr<Session> Session::create(std::shared_ptr<Socket> socket) {
    std::shared_ptr<Session> session(new Session(socket));
    session->sender = std::make_shared<Sender>(session, std::make_shared<StreamWriter>(socket));
    session->collector = std::make_shared<Collector>(session, std::make_shared<StreamReader>(socket));
    return session;
}

Session::Links Session::links() {
    std::lock_guard guard(linksLock);
    return {client, sender, collector};
}

ISession& Session::setSendCollect(std::shared_ptr<IMessageSendCollect> codec) {
    auto [socket, out, in] = links();
    if (out)
        out->setSendCollect(codec);
    if (in)
        in->setSendCollect(codec);
    return *this;
}

ISession& Session::setMessageHandler(std::shared_ptr<IMessageHandler> handler) {
    if (auto in = links().collector)
        in->setMessageHandler(std::move(handler));
    return *this;
}

ISession& Session::setKeyHandler(std::shared_ptr<IKeySessionHandler> handler) {
    keyHandler = std::move(handler);
    return *this;
}

ISession& Session::startCollect() {
    if (auto in = links().collector)
        startDetached(collectThreadStarted, "Collector", [in] { in->run(); });
    return *this;
}

bool Session::isConnected() const {
    return connected;
}

void Session::sendMessage(std::shared_ptr<const Message> message) {
    if (!connected || !message)
        return;
    if (auto out = links().sender)
        out->sendMessage(std::move(message));
}

void Session::doSendMessage(std::shared_ptr<const Message> message) {
    if (!connected || !message)
        return;
    if (auto out = links().sender)
        out->writeNow(*message);
}

void Session::disconnect() {
    // Cleared before the removal: the listener adds a session only while it is connected, under the
    // same lock, so a session whose reading ends before it is listed never stays listed.
    connected = false;
    keySent = false;
    {
        auto& manager = SessionManager::gI();
        std::lock_guard guard(manager.sessionsLock);
        auto& list = manager.sessions;
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& s) { return s.get() == this; });
        if (it != list.end())
            list.erase(it);
    }
    std::lock_guard guard(teardownLock);
    auto [socket, out, in] = links();
    if (out)
        out->close();
    if (in)
        in->close();
    if (socket)
        socket->shutdown();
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
    if (dropped.sender)
        dropped.sender->dispose();
    if (dropped.collector)
        dropped.collector->dispose();
}

void Session::sendKey() {
    if (!keyHandler)
        throw std::runtime_error("key handler is null");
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
    if (auto out = links().sender)
        startDetached(sendThreadStarted, "Sender", [out] { out->run(); });
}
