/*
 * A process-wide handler that only logs each message's command number.
 */
#include "network/Controller.h"

#include "network/ConsoleLog.h"
#include "network/Message.h"

#include <string>

std::shared_ptr<Controller> Controller::gI() {
    // The pointer lives on the heap and is never freed, so the instance outlives static teardown.
    static auto* instance = new std::shared_ptr<Controller>(std::make_shared<Controller>());
    return *instance;
}

void Controller::onMessage(const std::shared_ptr<ISession>&, const Message& message) {
    linklog::writeLine(std::to_string(message.command));
}
