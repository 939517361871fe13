/*
 * Console trace helpers: a line writer serialised across threads and an error formatter.
 */
#include "network/ConsoleLog.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace linklog {

void writeLine(std::string_view text) {
    static std::mutex lock;
    std::lock_guard guard(lock);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed on every line, so each line shows at once even when standard output is a pipe.
    std::fflush(stdout);
}

std::string errorText(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // A std::length_error reads as "std::length_error: " and its message; if demangling fails, the
    // raw type name is used.
    std::string text = status == 0 ? demangled.get() : mangled;
    return text + ": " + error.what();
}

} // namespace linklog
