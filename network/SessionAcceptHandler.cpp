#include "network/SessionAcceptHandler.h"

#include "network/Controller.h"
#include "network/ISession.h"
#include "network/KeyHandler.h"
#include "network/MessageSendCollect.h"

std::shared_ptr<SessionAcceptHandler> SessionAcceptHandler::makeToolHandler() {
    auto handler = std::make_shared<SessionAcceptHandler>();
    handler->initAction = onSessionInit;
    handler->disconnectAction = onSessionDisconnect;
    return handler;
}

void SessionAcceptHandler::sessionInit(const std::shared_ptr<ISession>& session) {
    if (initAction) {
        initAction(session);
    }
}

void SessionAcceptHandler::sessionDisconnect(const std::shared_ptr<ISession>& session) {
    if (disconnectAction) {
        disconnectAction(session);
    }
}

void SessionAcceptHandler::onSessionInit(const std::shared_ptr<ISession>& session) {
    session->setMessageHandler(Controller::gI())
        .setSendCollect(std::make_shared<MessageSendCollect>())
        .setKeyHandler(std::make_shared<KeyHandler>())
        .startCollect();
}

void SessionAcceptHandler::onSessionDisconnect(const std::shared_ptr<ISession>& session) {
    if (session) {
        session->disconnect();
    }
}
