#pragma once

#include <chrono>

namespace simclient {

// How a run of the simulated client is asked to end: SIGTERM, SIGINT or a call of requestStop. The
// request shuts the published connection down, which ends a blocked read like a close by the tool,
// and wakes whoever waits in waitForStop.
void installStopHandlers();
void requestStop();
bool stopRequested();

// Ends when a stop is requested or the time has passed; true for a stop. The wake descriptor is
// for a caller that also waits on descriptors of its own.
bool waitForStop(std::chrono::milliseconds timeout);
void waitForStop();
int stopWakeDescriptor();

// Makes the connection's descriptor known to the stop request for as long as it lives.
class PublishedLink {
public:
    explicit PublishedLink(int fd);
    PublishedLink(const PublishedLink&) = delete;
    PublishedLink& operator=(const PublishedLink&) = delete;
    ~PublishedLink();
};

} // namespace simclient
