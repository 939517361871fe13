#pragma once

#include <dlfcn.h>

namespace testsupport {

// The function of that name that a test program's own definition stands in front of (the C library's,
// the standard library's or a sanitizer's), to which the stand-in passes its calls on.
template <typename Call> Call nextCall(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

} // namespace testsupport
