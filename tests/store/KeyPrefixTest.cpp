/*
 * Checks that a key prefix may be set again and again until the store's first use, and that
 * setting one afterwards throws std::logic_error; records are expected to hold their value
 * scrambled with the last prefix set before that use.
 */
#include "StoreSandbox.h"

#include "store/CorvaneRMS.h"
#include "support/Files.h"

#include <stdexcept>

namespace {

using testsupport::readFile;

using KeyPrefix = StoreSandbox;

TEST_F(KeyPrefix, PrefixSetBeforeFirstUseKeysTheRecordsAndALaterOneIsRefused) {
    CorvaneRMS::setKeyPrefix("Zyxwvutsrqp");
    // Replaces the first prefix, since nothing has been saved yet.
    CorvaneRMS::setKeyPrefix("Abcdefghijk");
    CorvaneRMS::SaveData("size", "1024|768");
    EXPECT_THROW(CorvaneRMS::setKeyPrefix("Zyxwvutsrqp"), std::logic_error);
    CorvaneRMS::SaveData("account", "a|b|c|d");

    // The expected bytes are the value XORed with "Abcdefghijk" followed by this machine's host
    // name.
    EXPECT_EQ(readFile(record("size")), scramble("1024|768", keyWith("Abcdefghijk")));
    EXPECT_EQ(readFile(record("account")), scramble("a|b|c|d", keyWith("Abcdefghijk")));
}

} // namespace
