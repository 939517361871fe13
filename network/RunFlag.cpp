/*
 * isSet is false until bind is called; after that it reads the bound flag, which must outlive
 * every later call.
 */
#include "network/RunFlag.h"

namespace {
std::atomic<const std::atomic<bool>*> bound{nullptr};
}

void RunFlag::bind(const std::atomic<bool>& flag) {
    bound.store(&flag);
}

bool RunFlag::isSet() {
    const std::atomic<bool>* flag = bound.load();
    return flag != nullptr && flag->load();
}
