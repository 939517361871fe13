/*
 * Checks the main window's widget tree: control names, kinds and captions, tab focus order per
 * page, containment and overlap at two font sizes, uncut letters in text boxes, the grid's columns
 * and edit rules, window flags and icon pixels. Helpers map widgets to kind strings and captions,
 * walk the focus chain, and compare images pixel by pixel. A box's ink is the rectangle where its
 * grab differs from the same box when empty; free ink is the same text drawn alone on a white
 * canvas.
 */
#include "console/AccountTableModel.h"
#include "console/IconBase64.h"
#include "console/LayoutKit.h"
#include "console/Quillmarsh.h"
#include "support/CaseName.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;

// One expected control: its objectName, the string kindOf must return for it, and the string
// captionOf must return.
struct Control {
    const char* name;
    const char* kind;
    const char* caption;
};

// Returns the first kind that matches in the listed order, and "other" for any widget type not
// listed, such as a tab widget.
std::string kindOf(const QWidget* widget) {
    if (qobject_cast<const QPushButton*>(widget)) {
        return "button";
    }
    if (qobject_cast<const QLabel*>(widget)) {
        return "label";
    }
    if (qobject_cast<const QLineEdit*>(widget)) {
        return "text";
    }
    if (qobject_cast<const QTextEdit*>(widget)) {
        return "multiline";
    }
    // An editable combo box counts as an editable list, a fixed one as a pick list, as the control
    // table tells them apart.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        return combo->isEditable() ? "editable-list" : "pick-list";
    }
    if (qobject_cast<const QCheckBox*>(widget)) {
        return "check";
    }
    if (qobject_cast<const QGroupBox*>(widget)) {
        return "group";
    }
    if (qobject_cast<const QTableView*>(widget)) {
        return "grid";
    }
    return "other";
}

// Only buttons, labels and group boxes yield a caption; check boxes and text boxes come back
// empty.
std::string captionOf(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        return button->text().toStdString();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text().toStdString();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        return group->title().toStdString();
    }
    return "";
}

// The focus order among the laid-out controls of one page, from its first control on.
std::vector<std::string> focusOrder(QWidget* page, std::size_t count) {
    // The first pass finds where the page's own controls begin in the window-wide focus chain:
    // inside the page, carrying the tab-index property and taking Tab focus. It stops once the
    // chain returns to the page.
    QWidget* first = nullptr;
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->property(LayoutKit::tabIndexProperty).isValid() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            first = w;
            break;
        }
    }
    std::vector<std::string> order;
    // The second pass gathers the names of qualifying widgets in chain order until count are
    // collected; a null link ends it at once.
    for (QWidget* w = first; w && order.size() < count; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->property(LayoutKit::tabIndexProperty).isValid() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            order.push_back(w->objectName().toStdString());
        }
    }
    return order;
}

// The smallest rectangle that holds every pixel in which two images of one size differ.
QRect changedPixels(const QImage& before, const QImage& after) {
    // An empty QRect united with a 1x1 rect becomes that rect, and the result stays empty when
    // nothing differs; for example, differences at (2,3) and (5,4) give x 2..5 and y 3..4.
    QRect changed;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed;
}

// The ink of the text drawn in the font on a canvas with room on every side.
QRect inkOf(const QFont& font, const QString& text) {
    // A margin of four line heights on each side keeps marks above and descenders below inside the
    // canvas.
    const int room = 4 * QFontMetrics(font).height();
    QImage blank(QFontMetrics(font).horizontalAdvance(text) + 2 * room, 2 * room, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QImage drawn = blank;
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText puts the baseline at (room, room), halfway down a canvas 2*room tall, leaving room
    // above for stacked marks and below for descenders.
    painter.drawText(room, room, text);
    painter.end();
    // Comparing with the untouched copy gives just the text's pixels, whatever the font metrics.
    return changedPixels(blank, drawn);
}

// What the widget draws over its background.
QRect inkOf(QWidget& widget) {
    QImage background(widget.size(), QImage::Format_RGB32);
    // Anything that differs from the window colour counts as ink, such as a check box's indicator.
    background.fill(widget.palette().color(QPalette::Window));
    return changedPixels(background, widget.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// Puts the text into a text box, or makes it the one item of a drop-down, without running the box's
// handlers (the number boxes would take the letters out).
void showText(QWidget* box, const QString& text) {
    // Blocks the box's signals only for this scope.
    const QSignalBlocker quiet(box);
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(text);
        line->setCursorPosition(0);
    } else if (auto* multi = qobject_cast<QTextEdit*>(box)) {
        multi->setPlainText(text);
    } else if (auto* list = qobject_cast<QComboBox*>(box)) {
        // The list is emptied first, so an empty text leaves it with no items.
        list->clear();
        if (!text.isEmpty()) {
            list->addItem(text);
            list->setCurrentIndex(0);
        }
    }
}

class Layout : public ::testing::Test {
protected:
    // Each test gets a freshly built window, which is destroyed afterwards.
    Quillmarsh window;
};

// Expected name, kind and caption for a selection of the window's controls, with the window's own
// Vietnamese and English texts.
const Control controls[] = {
    {"groupBox1", "group", "Account"},
    {"label1", "label", "Tài khoản"},
    {"txtAcc", "text", ""},
    {"label2", "label", "Mật khẩu"},
    {"txtPass", "text", ""},
    {"label3", "label", "Server"},
    {"cboSv", "pick-list", ""},
    {"label5", "label", "Ghi chú"},
    {"txtNote", "text", ""},
    {"hidePass", "check", ""},
    {"btnAdd", "button", "Thêm"},
    {"btnEdit", "button", "Sửa"},
    {"btnRemove", "button", "Xóa"},
    {"button7", "button", "Login"},
    {"btnLoginAll", "button", "Login all"},
    {"btnClose", "button", "Close all"},
    {"btnSapXep", "button", "Sắp xếp"},
    {"btnDelData", "button", "Xóa dữ liệu"},
    {"btnLienHe", "button", "Contacts"},
    {"getIPs", "button", "Cập nhật danh sách server"},
    {"label6", "label", "Size"},
    {"txtW", "text", ""},
    {"label7", "label", "X"},
    {"txtH", "text", ""},
    {"btnUpdateSize", "button", "OK"},
    {"label8", "label", "Login từ"},
    {"fromLogin", "text", ""},
    {"label4", "label", "đến"},
    {"toLogin", "text", ""},
    {"button20", "button", "Login"},
    {"dataGridView1", "grid", ""},
    {"Skill", "group", "Skill"},
    {"Zone", "group", "Zone"},
    {"Map", "group", "Map"},
    {"groupBox2", "group", "Item"},
    {"groupBox3", "group", "Brenwick"},
    {"button12", "button", "1"},
    {"button1", "button", "2"},
    {"button10", "button", "10"},
    {"button19", "button", "0"},
    {"button11", "button", "7"},
    {"txtZone", "multiline", ""},
    {"btnGoZone", "button", "Chg"},
    {"GoHome", "button", "Về Nhà"},
    {"TTVTTD", "button", "TTVT (TD)"},
    {"HangDongPotaufeu", "button", "HĐ Potaufeu"},
    {"button21", "button", "Hành Tinh Bill"},
    {"selectMap", "editable-list", ""},
    {"GoMap2", "button", "Go"},
    {"textMap", "multiline", ""},
    {"goMap", "button", "Go"},
    {"TomTTCX", "button", "Tôm Tẩm Bột CX"},
    {"AnDanh", "button", "Ẩn Danh"},
    {"idItem", "multiline", ""},
    {"UseItem", "button", "Use"},
    {"textChat", "multiline", ""},
    {"Chat", "button", "Chat"},
};

} // namespace

TEST_F(Layout, EveryNamedControlHasItsKindAndCaption) {
    for (const Control& control : controls) {
        // findChild searches all descendants, so controls nested in groups or pages are found by
        // name alone.
        const auto* widget = window.findChild<QWidget*>(control.name);
        ASSERT_NE(widget, nullptr) << control.name;
        EXPECT_EQ(kindOf(widget), control.kind) << control.name;
        EXPECT_EQ(captionOf(widget), control.caption) << control.name;
    }
    // The Command page must hold exactly 56 buttons, far more than the table lists by name.
    const auto buttons = window.FormCommand->findChildren<QPushButton*>();
    EXPECT_EQ(buttons.size(), 56);
    EXPECT_EQ(window.TabControl->tabText(0).toStdString(), "Dashboard");
    EXPECT_EQ(window.TabControl->tabText(1).toStdString(), "Command");
    EXPECT_EQ(window.TabControl->currentWidget(), window.FormDashboard);
    EXPECT_EQ(window.txtPass->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(window.hidePass->isChecked());
}

TEST_F(Layout, DashboardFocusFollowsTheTabIndexes) {
    const std::vector<std::string> expected = {
        "txtW",      "txtH",        "btnUpdateSize", "btnAdd",       "btnEdit",    "btnRemove",
        "button7",   "btnLoginAll", "btnClose",      "btnSapXep",    "btnDelData", "btnLienHe",
        "getIPs",    "txtAcc",      "txtPass",       "cboSv",        "txtNote",    "hidePass",
        "fromLogin", "toLogin",     "button20",      "dataGridView1"};
    // Only the first expected.size() names are gathered, starting from the page's first
    // tab-ordered control.
    EXPECT_EQ(focusOrder(window.FormDashboard, expected.size()), expected);
}

TEST_F(Layout, CommandFocusGoesGroupByGroupWithTiesByStacking) {
    // Container by container; where tab indexes tie, the order is expected to follow the stacking
    // order of siblings.
    const std::vector<std::string> expected = {
        "button12",    "button1",   "button2",       "button3",   "button4",
        "button5",     "button6",   "button8",       "button9",   "button10",
        "btnGoZone",   "txtZone",   "button19",      "button18",  "button17",
        "button16",    "button15",  "button14",      "button13",  "button11",
        "goMap",       "textMap",   "GoHome",        "LangAru",   "LangMoori",
        "selectMap",   "TTVTTD",    "LangKakarot",   "RungKarin", "ThanDien",
        "DaoKame",     "TTVTNM",    "TTVTXD",        "TPVGT",     "SieuThi",
        "NuiKhiVang",  "NhaBulma",  "ThiTranGinder", "HangBang",  "HangDongPotaufeu",
        "LanhDiaBang", "button21",  "GoMap2",        "UseItem",   "idItem",
        "BoHuyet",     "CuongNo",   "GiapXen",       "BoKhi",     "AnDanh",
        "ThucAn",      "KhauTrang", "BoHuyet2",      "CuongNo2",  "GiapXen2",
        "BoKhi2",      "AnDanh2",   "CuaRangMe",     "TomTTCX",   "Chat",
        "textChat"};
    EXPECT_EQ(focusOrder(window.FormCommand, expected.size()), expected);
}

// The window made at the toolkit's default font and at a larger one: the layout scales with the
// window's font, while the text boxes keep the sizes of their own fonts.
struct FontCase : NamedCase {
    double points; // 0: the default
};

class LayoutAtFont : public ::testing::TestWithParam<FontCase> {
protected:
    // The application font changes before the window is built, so the window takes the larger size
    // when it is made.
    LayoutAtFont() : defaultFont(QApplication::font()) {
        if (GetParam().points > 0) {
            QFont font = defaultFont;
            font.setPointSizeF(GetParam().points);
            QApplication::setFont(font);
        }
        // Built only now, after the font is set; a plain member Quillmarsh would be constructed
        // before this body runs.
        window.emplace();
    }
    ~LayoutAtFont() override {
        // The window goes first, then the font is restored, so later tests start from the default.
        window.reset();
        QApplication::setFont(defaultFont);
    }

    QFont defaultFont;
    std::optional<Quillmarsh> window;
};

INSTANTIATE_TEST_SUITE_P(Fonts, LayoutAtFont,
                         ::testing::Values(FontCase{{"default"}, 0}, FontCase{{"larger"}, 14}), byCaseName);

TEST_P(LayoutAtFont, ControlsLieInsideTheirParentsAndOverlapNowhereButWhereTheDesignSays) {
    // The pages take their size from the tab control only once shown, and showing would load the window.
    const QRect page(QPoint(0, 0), DesignScale(window->font()).size(1089, 653));
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Only laid-out controls, those with the tab-index property, are checked, and the tab
        // control itself is left out.
        if (!widget->property(LayoutKit::tabIndexProperty).isValid() || widget == window->TabControl) {
            continue;
        }
        const bool onPage =
            widget->parentWidget() == window->FormDashboard || widget->parentWidget() == window->FormCommand;
        // Controls placed directly on a page are measured against that page rectangle, others
        // against their parent's own rect.
        const QRect parent = onPage ? page : widget->parentWidget()->rect();
        EXPECT_TRUE(parent.contains(widget->geometry())) << widget->objectName().toStdString();
    }
    // Overlap is checked among siblings within each container, not across containers.
    for (QWidget* container : std::initializer_list<QWidget*>{
             window->FormDashboard, window->panel1, window->groupBox1, window->FormCommand, window->Skill,
             window->Zone, window->Map, window->groupBox2, window->groupBox3}) {
        std::vector<QWidget*> children;
        for (QObject* child : container->children()) {
            // hidePass is left out here and checked separately below, since it sits over txtPass.
            if (auto* w = qobject_cast<QWidget*>(child);
                w && w->property(LayoutKit::tabIndexProperty).isValid() && w != window->hidePass) {
                children.push_back(w);
            }
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            for (std::size_t j = i + 1; j < children.size(); ++j) {
                EXPECT_FALSE(children[i]->geometry().intersects(children[j]->geometry()))
                    << children[i]->objectName().toStdString() << " overlaps "
                    << children[j]->objectName().toStdString();
            }
        }
    }
    // The check box lies over the right end of the password box, in front of it, and over nothing else.
    EXPECT_TRUE(window->txtPass->geometry().contains(window->hidePass->geometry().center()));
    const auto siblings = window->groupBox1->children();
    // A later index among the children means the widget was added later and is drawn in front.
    EXPECT_GT(siblings.indexOf(window->hidePass), siblings.indexOf(window->txtPass));
    for (QObject* child : siblings) {
        if (auto* w = qobject_cast<QWidget*>(child); w && w != window->hidePass && w != window->txtPass) {
            EXPECT_FALSE(w->geometry().intersects(window->hidePass->geometry()))
                << w->objectName().toStdString();
        }
    }
}

TEST_P(LayoutAtFont, EveryTextBoxAndDropDownShowsLettersWithStackedMarksWhole) {
    // The password box shows the letters themselves only while its check box is off.
    window->hidePass->setChecked(false);
    // One group of letters at a time, so that each fits the narrowest box; the group drawn freely in the
    // box's font shows how much ink the box must show.
    const QStringList groups = QString::fromUtf8("Ỗ Ẫ Ẩ Ậ ộ gjpq").split(u' ');
    // Thirteen boxes and drop-downs, the password box among them.
    for (const char* name : {"txtAcc", "txtPass", "cboSv", "txtNote", "txtW", "txtH", "fromLogin", "toLogin",
                             "txtZone", "selectMap", "textMap", "idItem", "textChat"}) {
        auto* box = window->findChild<QWidget*>(name);
        ASSERT_NE(box, nullptr) << name;
        // The grab with no text is the baseline, so any change after showing letters is the
        // letters' ink alone.
        showText(box, {});
        const QImage empty = box->grab().toImage();
        for (const QString& letters : groups) {
            showText(box, letters);
            const QRect shown = changedPixels(empty, box->grab().toImage());
            const QRect whole = inkOf(box->font(), letters);
            // Equal heights mean no row of the letters was clipped at the top or bottom.
            EXPECT_EQ(shown.height(), whole.height()) << name << " cuts " << letters.toStdString();
            // Centred letters may fall half a pixel apart from the free ones.
            EXPECT_NEAR(shown.width(), whole.width(), 1) << name << " cuts " << letters.toStdString();
        }
    }
}

TEST_P(LayoutAtFont, PasswordCheckBoxShowsItsWholeIndicator) {
    // A 100 by 100 check box has room for its whole indicator, so its ink size is the reference.
    QCheckBox roomy;
    roomy.setChecked(true);
    roomy.resize(100, 100);
    const QRect whole = inkOf(roomy);
    // Only sizes are compared, since the indicators sit at different places in the two widgets.
    EXPECT_EQ(inkOf(*window->hidePass).size(), whole.size());
}

TEST_F(Layout, WindowCanNeitherBeResizedNorMaximised) {
    // Equal minimum and maximum sizes fix the window's size.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window.windowTitle().toStdString(), "Quillmarsh");
    EXPECT_FALSE(window.windowIcon().isNull());
}

TEST_F(Layout, GridShowsFourColumnsAndRefusesEditsDeletesAndNewRows) {
    // "secret" lands in the Password column, which must be hidden yet still hold the value.
    window.accountBindingSource->append({0, "an", "secret", "Alpha", "note"});
    QTableView* grid = window.dataGridView1;
    int visible = 0;
    // Counts the columns the view does not hide; the model may have more.
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        visible += grid->isColumnHidden(column) ? 0 : 1;
    }
    EXPECT_EQ(visible, 4);
    EXPECT_TRUE(grid->isColumnHidden(AccountTableModel::Password));
    EXPECT_EQ(grid->model()->index(0, AccountTableModel::Password).data().toString().toStdString(), "secret");
    // One appended row must give exactly one row, with no extra empty row for adding.
    EXPECT_EQ(grid->model()->rowCount(), 1) << "no new-row line";
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);

    const QModelIndex cell = grid->model()->index(0, AccountTableModel::Username);
    grid->setCurrentIndex(cell);
    grid->setFocus();
    // F2 would start an edit and Delete could remove the row; afterwards the row count and the
    // missing editor show that neither happened.
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->indexWidget(cell), nullptr);
    EXPECT_FALSE(grid->model()->flags(cell) & Qt::ItemIsEditable);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(WindowIcon, IsTheOneImageOfTheIconFileTheRightWayUp) {
    // Rendered at 128 by 128 and converted, so pixel values include alpha.
    const QImage image =
        IconBase64::getIcon().pixmap(128, 128).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(128, 128));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corners are transparent";
    // Colours are sampled near the bottom, near the top and at the centre; a flipped image would
    // move the bottom colour to the top.
    EXPECT_EQ(image.pixel(60, 106), qRgba(200, 230, 210, 255)) << "the marsh waves lie at the bottom";
    EXPECT_EQ(image.pixel(60, 21), qRgba(24, 143, 170, 255));
    EXPECT_EQ(image.pixel(64, 64), qRgba(245, 240, 220, 255)) << "the quill crosses the middle";
}

TEST_F(Layout, AClickOnATabHeaderShowsItsPage) {
    QTabBar* tabs = window.TabControl->tabBar();
    // The tab header must be the design's 130 by 25, scaled by the window's font.
    EXPECT_EQ(tabs->tabRect(0).size(), DesignScale(window.font()).size(130, 25));
    // A real mouse click rather than setCurrentIndex, so the tab bar's own click handling is what
    // gets tested.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(window.TabControl->currentWidget(), window.FormCommand);
}
