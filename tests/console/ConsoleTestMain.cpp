// GoogleTest's main with the application object that every widget needs.
#include "console/MessageBox.h"
#include "support/RunEveryTest.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Also for the listing of the cases at build time, where no display may exist.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    MessageBox::recordInstead();
    return testsupport::runEveryTest();
}
