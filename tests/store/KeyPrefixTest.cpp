#include "StoreSandbox.h"

#include "store/CorvaneRMS.h"

namespace {

using KeyPrefix = StoreSandbox;

TEST_F(KeyPrefix, PrefixSetBeforeFirstUseKeysTheRecordsForTheWholeProcess) {
    CorvaneRMS::setKeyPrefix("Abcdefghijk");
    CorvaneRMS::SaveData("size", "1024|768");
    CorvaneRMS::setKeyPrefix("Zyxwvutsrqp");
    CorvaneRMS::SaveData("account", "a|b|c|d");

    EXPECT_EQ(readFile(record("size")), scramble("1024|768", keyWith("Abcdefghijk")));
    EXPECT_EQ(readFile(record("account")), scramble("a|b|c|d", keyWith("Abcdefghijk")));
}

} // namespace
