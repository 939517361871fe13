#pragma once

#include "sim-client/GameLink.h"
#include "support/CaseName.h"

#include <ostream>
#include <string>

namespace simclient {

// Lets failed expectations show frames as command and hex payload.
void PrintTo(const Frame& frame, std::ostream* out);

} // namespace simclient
