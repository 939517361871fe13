#pragma once

#include <cstddef>

// Folder listings that fail on purpose. A program that links this gets a readdir that passes every call
// on, except while a FailingListing lives: then the listing fails with EIO once it has handed out the
// given number of entries other than "." and "..".
class FailingListing {
public:
    explicit FailingListing(std::size_t entries);
    ~FailingListing();
    FailingListing(const FailingListing&) = delete;
    FailingListing& operator=(const FailingListing&) = delete;
};
