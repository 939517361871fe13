/*
 * Flushes standard output, then leaves at once through _Exit with code 0.
 */
#include "network/EndProcess.h"

#include <cstdio>
#include <cstdlib>

void endProcess() {
    std::fflush(stdout);
    std::_Exit(0);
}
