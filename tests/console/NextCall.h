#pragma once

#include <dlfcn.h>

// The C library's own function of that name, to which a call that this test program interposes passes
// on.
template <typename Call> Call nextCall(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}
