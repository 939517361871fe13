/*
 * Builds the command page of the Quillmarsh window: five group boxes stacked down the page, their
 * push buttons, three number boxes, the chat box and the map combo box, each placed by LayoutKit
 * from a design rectangle. The buttons come from static ButtonRow tables, each row carrying a
 * pointer to the window field it fills and the handler it calls, so one loop makes, stores and
 * wires every button. Stacking order is then set group by group, the text boxes' change signals
 * are connected, and the tab order is applied last, once every widget of the page exists.
 */
#include "console/ChatBox.h"
#include "console/LayoutKit.h"
#include "console/Quillmarsh.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

namespace {

// Passed to designFont for every box that makeTextBox builds.
constexpr double numberBoxFontPoints = 11.25;

// One command button: the window's field, its name and caption, where it stands and what it calls.
struct ButtonRow {
    // A pointer to the Quillmarsh member that receives the made button; makeButtons stores through
    // it with this->*, so each row fills its own field.
    QPushButton* Quillmarsh::*field;
    const char* name;
    const char* caption;
    int x;
    int y;
    int width;
    // Handed to kit.make together with the button's rectangle.
    int tabIndex;
    // Connected to clicked; it takes no arguments, so the signal's checked flag is dropped.
    void (Quillmarsh::*handler)();
};

// Every command button has this height; only the width varies from table to table.
constexpr int buttonHeight = 27;
// Skill and zone buttons stand 101 units apart (36, 137, 238...), which leaves a gap of 101 - 69 =
// 32.
constexpr int skillWidth = 69;
// Place and item buttons stand 146 units apart (36, 182, 328...), which leaves a gap of 146 - 138
// = 8.
constexpr int placeWidth = 138;

// The number and chat boxes: multi-line, centred, in their own larger font.
QTextEdit* makeTextBox(LayoutKit& kit, QWidget* parent, const char* name, QRect design, int tabIndex) {
    auto* box = kit.make<QTextEdit>(parent, name, design, tabIndex);
    // Plain text only, so pasted formatting never enters the box.
    box->setAcceptRichText(false);
    box->setFont(designFont(numberBoxFontPoints));
    // Set on the document, so paragraphs typed later are centred too.
    box->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    // The first line starts right below the top margin, so the margin keeps the far-reaching marks
    // inside the box.
    const int margin = std::max(1, LayoutKit::markReach(box->font()));
    // At least one pixel, even when markReach gives 0 or less.
    box->document()->setDocumentMargin(margin);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves the focus on instead of typing a tab character, so the page's tab order keeps
    // working inside these boxes.
    box->setTabChangesFocus(true);
    // The box's font keeps its size while the layout scales, so where the layout is too small the box
    // grows downwards to show one whole line of its text.
    const int lineBox = QFontMetrics(box->font()).height() + 2 * (box->frameWidth() + margin);
    // The width is kept, and the height only ever grows from the design height.
    box->resize(box->width(), std::max(box->height(), lineBox));
    return box;
}

QGroupBox* makeGroup(LayoutKit& kit, QWidget* page, const char* name, const char* caption, QRect design,
                     int tabIndex) {
    auto* group = kit.make<QGroupBox>(page, name, design, tabIndex, QString::fromUtf8(caption));
    // The group itself takes no focus, so Tab passes it by and reaches the widgets inside it.
    group->setFocusPolicy(Qt::NoFocus);
    return group;
}

} // namespace

// Every group is made a child of FormCommand, so FormCommand must already exist when this runs.
void Quillmarsh::initializeCommandPage(const DesignScale& scale) {
    // One kit serves the whole page, so every widget is placed with the same scale.
    LayoutKit kit(scale);

    // Each group starts just below the one before it: Skill spans 9 to 88, Zone starts at 90, and
    // the last group ends at 502 + 138 = 640.
    Skill = makeGroup(kit, FormCommand, "Skill", "Skill", {12, 9, 1064, 79}, 67);
    Zone = makeGroup(kit, FormCommand, "Zone", "Zone", {12, 90, 1064, 79}, 68);
    Map = makeGroup(kit, FormCommand, "Map", "Map", {12, 170, 1064, 184}, 69);
    groupBox2 = makeGroup(kit, FormCommand, "groupBox2", "Item", {12, 355, 1064, 146}, 70);
    groupBox3 = makeGroup(kit, FormCommand, "groupBox3", "Brenwick", {12, 502, 1064, 138}, 71);
    LayoutKit::stackFrontToBack({groupBox3, groupBox2, Map, Zone, Skill});

    // Static, so the tables are built once and shared by every call; captions 1 to 10 run left to
    // right across one row.
    static const ButtonRow skillRows[] = {
        {&Quillmarsh::button12, "button12", "1", 36, 29, skillWidth, 1, &Quillmarsh::button12_Click},
        {&Quillmarsh::button1, "button1", "2", 137, 29, skillWidth, 50, &Quillmarsh::button1_Click_1},
        {&Quillmarsh::button2, "button2", "3", 238, 29, skillWidth, 51, &Quillmarsh::button2_Click},
        {&Quillmarsh::button3, "button3", "4", 339, 29, skillWidth, 52, &Quillmarsh::button3_Click},
        {&Quillmarsh::button4, "button4", "5", 440, 29, skillWidth, 53, &Quillmarsh::button4_Click},
        {&Quillmarsh::button5, "button5", "6", 541, 29, skillWidth, 54, &Quillmarsh::button5_Click},
        {&Quillmarsh::button6, "button6", "7", 642, 29, skillWidth, 55, &Quillmarsh::button6_Click},
        {&Quillmarsh::button8, "button8", "8", 743, 29, skillWidth, 56, &Quillmarsh::button8_Click},
        {&Quillmarsh::button9, "button9", "9", 844, 29, skillWidth, 57, &Quillmarsh::button9_Click},
        {&Quillmarsh::button10, "button10", "10", 945, 29, skillWidth, 58, &Quillmarsh::button10_Click},
    };
    // Zone buttons 0 to 7 take the first eight slots; the ninth slot, at 844, is left for txtZone,
    // made below, and btnGoZone takes the tenth at 945.
    static const ButtonRow zoneRows[] = {
        {&Quillmarsh::button19, "button19", "0", 36, 30, skillWidth, 59, &Quillmarsh::button19_Click},
        {&Quillmarsh::button18, "button18", "1", 137, 30, skillWidth, 60, &Quillmarsh::button18_Click},
        {&Quillmarsh::button17, "button17", "2", 238, 30, skillWidth, 61, &Quillmarsh::button17_Click},
        {&Quillmarsh::button16, "button16", "3", 339, 30, skillWidth, 62, &Quillmarsh::button16_Click},
        {&Quillmarsh::button15, "button15", "4", 440, 30, skillWidth, 63, &Quillmarsh::button15_Click},
        {&Quillmarsh::button14, "button14", "5", 541, 30, skillWidth, 64, &Quillmarsh::button14_Click},
        {&Quillmarsh::button13, "button13", "6", 642, 30, skillWidth, 65, &Quillmarsh::button13_Click},
        {&Quillmarsh::button11, "button11", "7", 743, 30, skillWidth, 66, &Quillmarsh::button11_Click},
        {&Quillmarsh::btnGoZone, "btnGoZone", "Chg", 945, 30, skillWidth, 16, &Quillmarsh::btnGoZone_Click},
    };
    // Rows at y 26 and 63 hold seven places each from x 36 to 912. On the third row, the slot at
    // 766 holds selectMap and GoMap2 stands at 912. goMap at y 137 stands beside textMap at x 36.
    static const ButtonRow mapRows[] = {
        {&Quillmarsh::GoHome, "GoHome", "Về Nhà", 36, 26, placeWidth, 67, &Quillmarsh::GoHome_Click},
        {&Quillmarsh::LangAru, "LangAru", "Làng Aru", 182, 26, placeWidth, 68, &Quillmarsh::LangAru_Click},
        {&Quillmarsh::LangMoori, "LangMoori", "Làng Moori", 328, 26, placeWidth, 69,
         &Quillmarsh::LangMoori_Click},
        {&Quillmarsh::LangKakarot, "LangKakarot", "Làng Kakarot", 474, 26, placeWidth, 70,
         &Quillmarsh::LangKakarot_Click},
        {&Quillmarsh::RungKarin, "RungKarin", "Rừng Karin", 620, 26, placeWidth, 71,
         &Quillmarsh::RungKarin_Click},
        {&Quillmarsh::ThanDien, "ThanDien", "Thần Điện", 766, 26, placeWidth, 72,
         &Quillmarsh::ThanDien_Click},
        {&Quillmarsh::DaoKame, "DaoKame", "Đảo Kame", 912, 26, placeWidth, 73, &Quillmarsh::DaoKame_Click},
        {&Quillmarsh::TTVTTD, "TTVTTD", "TTVT (TD)", 36, 63, placeWidth, 70, &Quillmarsh::TTVTTD_Click},
        {&Quillmarsh::TTVTNM, "TTVTNM", "TTVT (NM)", 182, 63, placeWidth, 74, &Quillmarsh::TTVTNM_Click},
        {&Quillmarsh::TTVTXD, "TTVTXD", "TTVT (XD)", 328, 63, placeWidth, 75, &Quillmarsh::TTVTXD_Click},
        {&Quillmarsh::TPVGT, "TPVGT", "TP Vegeta", 474, 63, placeWidth, 76, &Quillmarsh::TPVGT_Click},
        {&Quillmarsh::SieuThi, "SieuThi", "Siêu Thị", 620, 63, placeWidth, 77, &Quillmarsh::SieuThi_Click},
        {&Quillmarsh::NuiKhiVang, "NuiKhiVang", "Núi Khỉ Vàng", 766, 63, placeWidth, 78,
         &Quillmarsh::NuiKhiVang_Click},
        {&Quillmarsh::NhaBulma, "NhaBulma", "Nhà Bulma", 912, 63, placeWidth, 79,
         &Quillmarsh::NhaBulma_Click},
        {&Quillmarsh::ThiTranGinder, "ThiTranGinder", "Thị Trấn Ginder", 36, 100, placeWidth, 80,
         &Quillmarsh::ThiTranGinder_Click},
        {&Quillmarsh::HangBang, "HangBang", "Hang Băng", 182, 100, placeWidth, 81,
         &Quillmarsh::HangBang_Click},
        {&Quillmarsh::HangDongPotaufeu, "HangDongPotaufeu", "HĐ Potaufeu", 328, 100, placeWidth, 82,
         &Quillmarsh::HangDongPotaufeu_Click},
        {&Quillmarsh::LanhDiaBang, "LanhDiaBang", "Lãnh Địa Bang", 474, 100, placeWidth, 83,
         &Quillmarsh::LanhDiaBang_Click},
        {&Quillmarsh::button21, "button21", "Hành Tinh Bill", 620, 100, placeWidth, 84,
         &Quillmarsh::button21_Click},
        {&Quillmarsh::GoMap2, "GoMap2", "Go", 912, 99, placeWidth, 85, &Quillmarsh::GoMap2_Click},
        {&Quillmarsh::goMap, "goMap", "Go", 182, 137, placeWidth, 16, &Quillmarsh::goMap_Click},
    };
    // Two rows of seven items at y 26 and 63; UseItem at 182, 102 stands beside idItem at 36, 103.
    static const ButtonRow itemRows[] = {
        {&Quillmarsh::BoHuyet, "BoHuyet", "Bổ Huyết", 36, 26, placeWidth, 59, &Quillmarsh::BoHuyet_Click},
        {&Quillmarsh::CuongNo, "CuongNo", "Cuồng Nộ", 182, 26, placeWidth, 60, &Quillmarsh::CuongNo_Click},
        {&Quillmarsh::GiapXen, "GiapXen", "Giáp Xên", 328, 26, placeWidth, 61, &Quillmarsh::GiapXen_Click},
        {&Quillmarsh::BoKhi, "BoKhi", "Bổ Khí", 474, 26, placeWidth, 62, &Quillmarsh::BoKhi_Click},
        {&Quillmarsh::AnDanh, "AnDanh", "Ẩn Danh", 620, 26, placeWidth, 63, &Quillmarsh::AnDanh_Click},
        {&Quillmarsh::ThucAn, "ThucAn", "Thức Ăn", 766, 26, placeWidth, 64, &Quillmarsh::ThucAn_Click},
        {&Quillmarsh::KhauTrang, "KhauTrang", "Khẩu Trang", 912, 26, placeWidth, 65,
         &Quillmarsh::KhauTrang_Click},
        {&Quillmarsh::BoHuyet2, "BoHuyet2", "Bổ Huyết 2", 36, 63, placeWidth, 66,
         &Quillmarsh::BoHuyet2_Click},
        {&Quillmarsh::CuongNo2, "CuongNo2", "Cuồng Nộ 2", 182, 63, placeWidth, 67,
         &Quillmarsh::CuongNo2_Click},
        {&Quillmarsh::GiapXen2, "GiapXen2", "Giáp Xên 2", 328, 63, placeWidth, 68,
         &Quillmarsh::GiapXen2_Click},
        {&Quillmarsh::BoKhi2, "BoKhi2", "Bổ Khí 2", 474, 63, placeWidth, 69, &Quillmarsh::BoKhi2_Click},
        {&Quillmarsh::AnDanh2, "AnDanh2", "Ẩn Danh 2", 620, 63, placeWidth, 70, &Quillmarsh::AnDanh2_Click},
        {&Quillmarsh::CuaRangMe, "CuaRangMe", "Cua Rang Me", 766, 63, placeWidth, 71,
         &Quillmarsh::CuaRangMe_Click},
        {&Quillmarsh::TomTTCX, "TomTTCX", "Tôm Tẩm Bột CX", 912, 63, placeWidth, 72,
         &Quillmarsh::TomTTCX_Click},
        {&Quillmarsh::UseItem, "UseItem", "Use", 182, 102, placeWidth, 16, &Quillmarsh::UseItem_Click},
    };
    // The Chat button starts at 766, just right of textChat, which spans 36 + 722 = 758.
    static const ButtonRow chatRows[] = {
        {&Quillmarsh::Chat, "Chat", "Chat", 766, 27, 284, 73, &Quillmarsh::Chat_Click},
    };

    // A generic lambda, so each table's own array length bounds the loop; each button is made
    // inside the given group.
    const auto makeButtons = [&](QGroupBox* group, const auto& rows) {
        for (const ButtonRow& row : rows) {
            auto* button = kit.make<QPushButton>(group, row.name, {row.x, row.y, row.width, buttonHeight},
                                                 row.tabIndex, QString::fromUtf8(row.caption));
            // Stored before the stackFrontToBack calls below, which read these fields.
            this->*row.field = button;
            // Connected with this window as context, so the connection ends when the window is
            // destroyed.
            connect(button, &QPushButton::clicked, this, row.handler);
        }
    };
    makeButtons(Skill, skillRows);
    makeButtons(Zone, zoneRows);
    makeButtons(Map, mapRows);
    makeButtons(groupBox2, itemRows);
    makeButtons(groupBox3, chatRows);

    txtZone = makeTextBox(kit, Zone, "txtZone", {844, 31, 69, 24}, 17);
    selectMap = kit.make<QComboBox>(Map, "selectMap", {768, 100, 136, 26}, 70);
    // Editable, so a map can be typed as well as picked; NoInsert keeps typed text out of the
    // list.
    selectMap->setEditable(true);
    selectMap->setInsertPolicy(QComboBox::NoInsert);
    LayoutKit::fitHeightToFont(selectMap);
    textMap = makeTextBox(kit, Map, "textMap", {36, 138, 138, 24}, 17);
    idItem = makeTextBox(kit, groupBox2, "idItem", {36, 103, 138, 24}, 17);
    textChat = makeTextBox(kit, groupBox3, "textChat", {36, 28, 722, 24}, 74);
    // Shift+Enter in the chat box then makes a paragraph break, which chatText sends as "\n".
    keepLineBreaksAsParagraphs(textChat);

    // Each list names the children of one group; the lists read fields set above, so they must
    // follow the widgets' creation.
    LayoutKit::stackFrontToBack(
        {button5, button12, button1, button2, button3, button4, button6, button8, button9, button10});
    LayoutKit::stackFrontToBack(
        {button14, btnGoZone, button11, txtZone, button13, button19, button18, button15, button17, button16});
    LayoutKit::stackFrontToBack(
        {selectMap,  GoMap2,      button21,  LanhDiaBang, HangDongPotaufeu, HangBang, ThiTranGinder, NhaBulma,
         NuiKhiVang, SieuThi,     TPVGT,     TTVTXD,      TTVTNM,           TTVTTD,   DaoKame,       ThanDien,
         RungKarin,  LangKakarot, LangMoori, LangAru,     GoHome,           goMap,    textMap});
    LayoutKit::stackFrontToBack({TomTTCX, CuaRangMe, AnDanh2, BoKhi2, GiapXen2, CuongNo2, BoHuyet2, KhauTrang,
                                 ThucAn, AnDanh, BoKhi, GiapXen, CuongNo, UseItem, idItem, BoHuyet});
    LayoutKit::stackFrontToBack({Chat, textChat});

    // Only the zone, map and item boxes are connected to edit handlers here; textChat gets none.
    connect(txtZone, &QTextEdit::textChanged, this, &Quillmarsh::txtZone_TextChanged);
    connect(textMap, &QTextEdit::textChanged, this, &Quillmarsh::textMap_TextChanged);
    connect(idItem, &QTextEdit::textChanged, this, &Quillmarsh::idItem_TextChanged);

    // Run last, once every widget of the page exists.
    LayoutKit::applyTabOrder(FormCommand);
}
