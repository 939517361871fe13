#pragma once

#include <chrono>
#include <thread>

// Asks the predicate again and again until it holds or the patience has run out; the predicate's last
// answer.
template <typename Predicate>
bool waitUntil(Predicate predicate, std::chrono::milliseconds patience = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return predicate();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
