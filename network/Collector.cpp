/*
 * Runs a session's read loop. Each pass takes a locked snapshot of the session, the stream, the
 * codec and the handler, so setters and dispose on other threads never change them in the middle
 * of a pass, and then reads one frame. The key request is answered in the loop itself, and every
 * other frame is logged and passed to the handler. However the loop ends, the accept handler hears
 * of the disconnect and the session is disconnected.
 */
#include "network/Collector.h"

#include "network/ConsoleLog.h"
#include "network/IKeySessionHandler.h"
#include "network/IMessageHandler.h"
#include "network/IMessageSendCollect.h"
#include "network/ISessionAcceptHandler.h"
#include "network/Network.h"
#include "network/RunFlag.h"
#include "network/Session.h"
#include "network/StreamReader.h"

#include <stdexcept>
#include <string>

Collector::Collector(const std::shared_ptr<Session>& owner, std::shared_ptr<StreamReader> in)
    : session(owner), input(std::move(in)) {}

Collector::Links Collector::links() {
    std::lock_guard guard(lock);
    // The session link is weak: lock yields null once the session is gone or dispose has run, and
    // that ends the loop at its next check.
    return {session.lock(), input, sendCollect, messageHandler};
}

void Collector::readUntilClosed() {
    for (;;) {
        auto [owner, in, codec, handler] = links();
        if (!owner || !owner->isConnected() || !RunFlag::isSet()) {
            return;
        }
        if (!in || !codec) {
            throw std::logic_error("session has no stream or codec");
        }
        const Message message = codec->readMessage(*owner, *in);
        if (message.command == IKeySessionHandler::keyCommand) {
            // The key goes out once per connection; answering again would race the "Sender" thread.
            if (!owner->sentKey()) {
                owner->sendKey();
            }
            continue;
        }
        linklog::writeLine(std::to_string(message.command));
        if (!handler) {
            throw std::logic_error("session has no message handler");
        }
        handler->onMessage(owner, message);
    }
}

void Collector::run() {
    try {
        readUntilClosed();
    } catch (...) {
        // The end of the stream, a read error or a teardown from elsewhere: all end the loop quietly.
    }
    try {
        // Wrapped on its own so that a missing or throwing accept handler still lets the session's
        // disconnect below happen.
        Network::gI().getAcceptHandler()->sessionDisconnect(links().session);
    } catch (...) {
    }
    if (auto owner = links().session) {
        owner->disconnect();
    }
}

void Collector::close() {
    // The stream is copied out under the lock and closed outside it, so a slow close never holds
    // up the setters or dispose.
    std::shared_ptr<StreamReader> in;
    {
        std::lock_guard guard(lock);
        in = input;
    }
    try {
        if (in) {
            in->close();
        }
    } catch (const std::exception& error) {
        linklog::writeLine(linklog::errorText(error));
    }
}

void Collector::setSendCollect(std::shared_ptr<IMessageSendCollect> codec) {
    std::lock_guard guard(lock);
    sendCollect = std::move(codec);
}

void Collector::setMessageHandler(std::shared_ptr<IMessageHandler> handler) {
    std::lock_guard guard(lock);
    messageHandler = std::move(handler);
}

void Collector::dispose() {
    std::lock_guard guard(lock);
    session.reset();
    input.reset();
    sendCollect.reset();
}
