#include "console/Quillmarsh.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

TEST(MapSelector, LoadRunTwiceLeavesOneListWithNothingPicked) {
    Quillmarsh window;
    window.loadMapNames();
    window.selectMap->setCurrentIndex(26);
    window.loadMapNames();

    const QComboBox& selector = *window.selectMap;
    ASSERT_EQ(selector.count(), 179);
    EXPECT_EQ(selector.itemText(0), "Làng Aru");
    EXPECT_EQ(selector.itemText(178), "Ngọn núi phía bắc");
    EXPECT_EQ(selector.currentIndex(), -1);
    EXPECT_EQ(selector.currentText(), "");
}

// Names that repeat, and the odd ones, keep their own positions and their exact text.
TEST(MapSelector, EveryNameStandsAtItsMapNumber) {
    Quillmarsh window;
    window.loadMapNames();

    const QComboBox& selector = *window.selectMap;
    for (const int position : {24, 25, 26}) {
        EXPECT_EQ(selector.itemText(position), "Trạm tàu vũ trụ") << position;
    }
    for (const int position : {52, 113, 129}) {
        EXPECT_EQ(selector.itemText(position), "Đại hội võ thuật") << position;
    }
    EXPECT_EQ(selector.itemText(78), "Lãnh  địa Fize");
    EXPECT_EQ(selector.itemText(95), "95");
    EXPECT_EQ(selector.itemText(101), "101");
    EXPECT_EQ(selector.itemText(154), "Hành tinh Bill");
}

} // namespace
