/*
 * The listener interface; both calls return the network itself, so they can be chained.
 */
#pragma once

#include <cstdint>
#include <memory>

class ISessionAcceptHandler;

class INetwork {
public:
    virtual ~INetwork() = default;

    virtual INetwork& start(std::int32_t port) = 0;
    virtual INetwork& setAcceptHandler(std::shared_ptr<ISessionAcceptHandler> handler) = 0;
};
