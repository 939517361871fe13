// The main of every test program that needs no application object.
#include "support/RunEveryTest.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return testsupport::runEveryTest();
}
