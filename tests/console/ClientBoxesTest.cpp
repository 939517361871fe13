// The boxes of the client controls: the client size with its record, the digit filter of the seven
// number boxes, and the contact button.
#include "support/CaseName.h"
#include "support/Sandbox.h"

#include "console/MessageBox.h"
#include "console/Quillmarsh.h"
#include "console/Settings.h"
#include "store/CorvaneRMS.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;

class ClientBoxes : public ::testing::Test {
protected:
    // Quillmarsh::clientWidth and clientHeight are statics that outlive a test, so they are reset
    // to -1 here; otherwise a size left by an earlier test could pass for the expected one.
    ClientBoxes() {
        Quillmarsh::clientWidth = -1;
        Quillmarsh::clientHeight = -1;
        // Drops the boxes recorded before this test, so each later takeShown sees only what the
        // test itself caused.
        static_cast<void>(MessageBox::takeShown());
    }

    // Declared before the window, so the sandbox is built first and torn down last, around the
    // window's whole life.
    testsupport::Sandbox sandbox;
    Quillmarsh window;
};

// One stored "size" record, with none meaning no record, and the statics and box texts that
// loadClientSize should leave from it.
struct StoredSizeCase : NamedCase {
    std::optional<std::string> record;
    std::int32_t width;
    std::int32_t height;
    const char* widthBox;
    const char* heightBox;
};

class StoredSize : public ClientBoxes, public ::testing::WithParamInterface<StoredSizeCase> {};

TEST_P(StoredSize, SetsEachSizeAboveZeroWithItsBox) {
    const StoredSizeCase& c = GetParam();
    if (c.record) {
        // The record goes into the sandbox's store, which loadClientSize reads.
        CorvaneRMS::SaveData("size", *c.record);
    }

    window.loadClientSize();

    EXPECT_EQ(Quillmarsh::clientWidth, c.width);
    EXPECT_EQ(Quillmarsh::clientHeight, c.height);
    EXPECT_EQ(window.txtW->text(), c.widthBox);
    EXPECT_EQ(window.txtH->text(), c.heightBox);
}

// A record splits on '|' and needs at least two pieces; each piece sets its own size. A piece that
// is zero, negative, not a number or above 2147483647 leaves -1 and an empty box. For example
// "2147483648|600" keeps width -1 but takes height 600.
INSTANTIATE_TEST_SUITE_P(
    ClientSize, StoredSize,
    ::testing::Values(StoredSizeCase{"no_record", std::nullopt, -1, -1, "", ""},
                      StoredSizeCase{"empty", "", -1, -1, "", ""},
                      StoredSizeCase{"both", "800|600", 800, 600, "800", "600"},
                      StoredSizeCase{"third_piece_ignored", "800|600|7", 800, 600, "800", "600"},
                      StoredSizeCase{"one_piece", "800", -1, -1, "", ""},
                      StoredSizeCase{"width_not_set", "-1|600", -1, 600, "", "600"},
                      StoredSizeCase{"width_no_number", "abc|600", -1, 600, "", "600"},
                      StoredSizeCase{"height_no_number", "800|", 800, -1, "800", ""},
                      StoredSizeCase{"zeros", "0|0", -1, -1, "", ""},
                      StoredSizeCase{"blanks_and_signs", " 800 |+600", 800, 600, "800", "600"},
                      StoredSizeCase{"beyond_32_bits", "2147483648|600", -1, 600, "", "600"}),
    byCaseName);

// The two box texts typed before the click, and the "size" record and statics expected afterwards.
struct SizeButtonCase : NamedCase {
    const char* widthBox;
    const char* heightBox;
    std::optional<std::string> record; // none: the earlier record stays
    std::int32_t width;
    std::int32_t height;
};

class SizeButton : public ClientBoxes, public ::testing::WithParamInterface<SizeButtonCase> {};

TEST_P(SizeButton, StoresBothSizesOrNothing) {
    const SizeButtonCase& c = GetParam();
    // A known record beforehand tells a click that stores nothing apart from one that stores
    // something.
    CorvaneRMS::SaveData("size", "earlier");
    window.txtW->setText(QString::fromUtf8(c.widthBox));
    window.txtH->setText(QString::fromUtf8(c.heightBox));

    QTest::mouseClick(window.btnUpdateSize, Qt::LeftButton);

    EXPECT_EQ(CorvaneRMS::ReadData("size"), c.record.value_or("earlier"));
    EXPECT_EQ(Quillmarsh::clientWidth, c.width);
    EXPECT_EQ(Quillmarsh::clientHeight, c.height);
    const auto shown = MessageBox::takeShown();
    // A click that stores nothing also shows no box.
    if (!c.record) {
        EXPECT_TRUE(shown.empty());
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Đã lưu!");
    EXPECT_EQ(shown[0].caption, "Thành công!");
    EXPECT_EQ(shown[0].icon, MessageBox::Icon::Information);
}

// Empty boxes are stored as -1, and zero is stored as typed, unlike on loading. One box beyond 32
// bits, or digits not in ASCII, make the whole click store nothing.
INSTANTIATE_TEST_SUITE_P(
    ClientSize, SizeButton,
    ::testing::Values(SizeButtonCase{"both_empty", "", "", "-1|-1", -1, -1},
                      SizeButtonCase{"height_empty", "1280", "", "1280|-1", 1280, -1},
                      SizeButtonCase{"width_zero", "0", "720", "0|720", 0, 720},
                      SizeButtonCase{"width_too_large", "99999999999", "720", std::nullopt, -1, -1},
                      // The width taken before the height failed stays for the rest of the run.
                      SizeButtonCase{"height_too_large", "1280", "99999999999", std::nullopt, 1280, -1},
                      SizeButtonCase{"full_width_digits", "１２８０", "720", std::nullopt, -1, -1}),
    byCaseName);

// The box text and caret before, the text inserted at the caret, and the text and caret that the
// filter leaves.
struct FilterCase : NamedCase {
    const char* before;
    int caret;
    const char* typed;
    const char* after;
    int caretAfter;
};

class DigitFilter : public ClientBoxes,
                    public ::testing::WithParamInterface<std::tuple<FilterCase, const char*>> {
protected:
    // Types into the named box at the caret and returns its text and caret afterwards.
    std::pair<QString, int> typeInto(const char* boxName, const FilterCase& c) {
        QWidget* box = window.findChild<QWidget*>(boxName);
        // The seven boxes are QLineEdits or QTextEdits; any box that is not a QLineEdit is handled
        // as a QTextEdit below.
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->setText(QString::fromUtf8(c.before));
            line->setCursorPosition(c.caret);
            line->insert(QString::fromUtf8(c.typed));
            return {line->text(), line->cursorPosition()};
        }
        auto* text = qobject_cast<QTextEdit*>(box);
        text->setPlainText(QString::fromUtf8(c.before));
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(c.caret);
        text->setTextCursor(cursor);
        // Inserting, as typing or pasting does, runs the box's filter on the new text.
        text->insertPlainText(QString::fromUtf8(c.typed));
        return {text->toPlainText(), text->textCursor().position()};
    }
};

TEST_P(DigitFilter, KeepsOnlyDigitsAndTheCaretWhereItWas) {
    const auto& [c, boxName] = GetParam();
    EXPECT_EQ(typeInto(boxName, c), std::make_pair(QString::fromUtf8(c.after), c.caretAfter));
}

// Carets count UTF-16 units. In the plane case, "1" plus two mathematical digits of two units each
// leaves the caret at 1 + 2 + 2 = 5.
INSTANTIATE_TEST_SUITE_P(
    ClientBoxes, DigitFilter,
    ::testing::Combine(
        ::testing::Values(FilterCase{"letter_at_the_end", "12", 2, "a", "12", 2},
                          // The caret is not moved back for the letter removed before it.
                          FilterCase{"letter_in_the_middle", "123", 1, "a", "123", 2},
                          FilterCase{"pasted_into_empty_box", "", 0, "12ab34", "1234", 4},
                          FilterCase{"full_width_digits_pass", "1", 1, "２", "1２", 2},
                          FilterCase{"sign_and_blank", "5", 0, "- ", "5", 1},
                          // Whole characters count, not halves of surrogate pairs: a mathematical
                          // digit passes, the letter beside it goes.
                          FilterCase{"beyond_the_basic_plane", "1", 1, "\U0001D7CE\U0001D400\U0001D7CF",
                                     "1\U0001D7CE\U0001D7CF", 5}),
        ::testing::Values("fromLogin", "toLogin", "txtW", "txtH", "txtZone", "textMap", "idItem")),
    [](const auto& testCase) {
        // For example "letter_at_the_end_in_txtW": every case runs in each of the seven boxes.
        return std::string(std::get<0>(testCase.param).name) + "_in_" + std::get<1>(testCase.param);
    });

// Records the address that the desktop would have opened.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> opened;

public slots:
    // QDesktopServices calls this slot by the name given to setUrlHandler, so the two must match.
    void open(const QUrl& url) { opened.push_back(url); }
};

TEST_F(ClientBoxes, ContactsOpensTheContactPageOfTheSettings) {
    sandbox.writeSettings("[contact]\nurl=https://example.test/lien-he\n");
    // Installs the settings just written, so the contact button reads the sandbox's url.
    Settings::install(Settings::read());
    UrlCatcher catcher;
    // Sends https addresses to the catcher, so no browser opens.
    QDesktopServices::setUrlHandler("https", &catcher, "open");

    QTest::mouseClick(window.btnLienHe, Qt::LeftButton);

    // Removed before the catcher, a local, is destroyed, so the handler never points at a dead
    // object.
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(catcher.opened, std::vector<QUrl>{QUrl("https://example.test/lien-he")});
}

} // namespace

#include "ClientBoxesTest.moc"
