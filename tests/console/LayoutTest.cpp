#include "console/Quillmarsh.h"

#include <QPushButton>

#include <gtest/gtest.h>

TEST(Layout, WindowIsBuiltWithItsPages) {
    Quillmarsh window;
    auto* add = window.findChild<QPushButton*>("btnAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text().toStdString(), "Thêm");
}
