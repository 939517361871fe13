/*
 * Builds the main window: a tab widget with a dashboard page and a command page, then the
 * dashboard's account grid and side panel. Every position and size is given in design units, and
 * the LayoutKit built from the DesignScale scales them. Each widget gets a tab index among its
 * siblings, and stackFrontToBack sets which widget lies over which. applyTabOrder runs last and
 * chains focus from those numbers, so it needs every widget to exist first. The grid is set up in
 * initializeAccountGrid, on the model created just before it.
 */
#include "console/AccountTableModel.h"
#include "console/LayoutKit.h"
#include "console/LayoutWidgets.h"
#include "console/Quillmarsh.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>

namespace {

// Point sizes for designFont. The tab headers use the first size; the dashboard page and all its
// children use the second, while the command page keeps the window's font.
constexpr double tabFontPoints = 9.0;
constexpr double dashboardFontPoints = 9.75;

// The caption is UTF-8; the number after the rectangle is the widget's tab index.
QPushButton* makeButton(LayoutKit& kit, QWidget* parent, const char* name, const char* caption, QRect design,
                        int tabIndex) {
    return kit.make<QPushButton>(parent, name, design, tabIndex, QString::fromUtf8(caption));
}

QLabel* makeLabel(LayoutKit& kit, QWidget* parent, const char* name, const char* caption, QRect design,
                  int tabIndex) {
    // adjustSize then sets the label's size from its caption, so only the design position holds.
    auto* label = kit.make<QLabel>(parent, name, design, tabIndex, QString::fromUtf8(caption));
    label->adjustSize();
    return label;
}

QLineEdit* makeTextBox(LayoutKit& kit, QWidget* parent, const char* name, QRect design, int tabIndex) {
    // The design height is replaced by the font-fitted height from LayoutKit::fitHeightToFont.
    auto* box = kit.make<QLineEdit>(parent, name, design, tabIndex);
    LayoutKit::fitHeightToFont(box);
    return box;
}

} // namespace

void Quillmarsh::initializeFrameAndDashboard(const DesignScale& scale) {
    LayoutKit kit(scale);

    // The widget starts 2 units above and left of the window and overhangs its fixed 1093 x 680
    // size by 2 on the right and 4 at the bottom.
    TabControl = kit.make<FixedTabWidget>(this, "TabControl", {-2, -2, 1097, 686}, 1, scale.size(130, 25));
    TabControl->setFont(designFont(tabFontPoints));
    // The pages are created without a parent; addTab gives them to the tab widget. Their fonts are
    // set before any child exists, so every child created later inherits them.
    FormDashboard = new QWidget;
    FormDashboard->setObjectName("FormDashboard");
    FormDashboard->setFont(designFont(dashboardFontPoints));
    FormCommand = new QWidget;
    FormCommand->setObjectName("FormCommand");
    TabControl->addTab(FormDashboard, "Dashboard");
    TabControl->addTab(FormCommand, "Command");
    TabControl->setCurrentIndex(0);

    // Parented to the window, which owns and deletes it.
    accountBindingSource = new AccountTableModel(this);
    accountBindingSource->setObjectName("accountBindingSource");
    dataGridView1 = kit.make<QTableView>(FormDashboard, "dataGridView1", {3, 4, 621, 622}, 26);
    panel1 = kit.make<QWidget>(FormDashboard, "panel1", {631, 11, 440, 615}, 1);
    // Among the dashboard's children the side panel has tab index 1 and the grid 26, so focus
    // reaches the panel's widgets before the grid.
    LayoutKit::stackFrontToBack({dataGridView1, panel1});

    groupBox1 = kit.make<QGroupBox>(panel1, "groupBox1", {10, 4, 419, 221}, 25, QStringLiteral("Account"));
    // The group box itself takes no focus, but applyTabOrder still walks into it, so its fields
    // stay in the chain.
    groupBox1->setFocusPolicy(Qt::NoFocus);
    // Labels carry tab indexes but take no focus by default, so applyTabOrder leaves them out of
    // the chain.
    label1 = makeLabel(kit, groupBox1, "label1", "Tài khoản", {27, 42, 81, 20}, 0);
    txtAcc = makeTextBox(kit, groupBox1, "txtAcc", {121, 42, 259, 26}, 1);
    label2 = makeLabel(kit, groupBox1, "label2", "Mật khẩu", {27, 85, 77, 20}, 2);
    txtPass = makeTextBox(kit, groupBox1, "txtPass", {121, 85, 259, 26}, 3);
    txtPass->setEchoMode(QLineEdit::Password);
    label3 = makeLabel(kit, groupBox1, "label3", "Server", {27, 125, 58, 20}, 4);
    cboSv = kit.make<QComboBox>(groupBox1, "cboSv", {121, 125, 259, 28}, 5);
    cboSv->setEditable(false);
    LayoutKit::fitHeightToFont(cboSv);
    cboSv->setItemDelegate(new FixedHeightDelegate(scale.size(0, 20).height(), cboSv));
    // The open list is five items of 20 high: exactly 100.
    cboSv->setMaxVisibleItems(5);
    label5 = makeLabel(kit, groupBox1, "label5", "Ghi chú", {27, 170, 67, 20}, 8);
    txtNote = makeTextBox(kit, groupBox1, "txtNote", {121, 170, 259, 26}, 9);
    // The check box sits inside the password box: txtPass spans x 121 to 380 and y 85 to 111, and
    // the box covers 360 to 378 and 91 to 108. Being listed first below raises it above the field.
    hidePass = kit.make<QCheckBox>(groupBox1, "hidePass", {360, 91, 18, 17}, 10);
    hidePass->setChecked(true);
    // Without a caption the check box is just its indicator.
    hidePass->resize(hidePass->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, hidePass),
                     hidePass->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, hidePass));
    LayoutKit::stackFrontToBack({hidePass, txtAcc, label1, txtPass, label2, cboSv, label3, txtNote, label5});
    // Connected after setChecked(true), so the handler does not run at start-up; the Password echo
    // mode set above is what hides the text at first.
    connect(hidePass, &QCheckBox::toggled, this, &Quillmarsh::hidePass_CheckedChanged);

    // The buttons form three columns 120 wide at x 22, 156 and 290, in rows at y 254, 306 and 359.
    btnAdd = makeButton(kit, panel1, "btnAdd", "Thêm", {22, 254, 120, 50}, 15);
    btnEdit = makeButton(kit, panel1, "btnEdit", "Sửa", {156, 254, 120, 50}, 16);
    btnRemove = makeButton(kit, panel1, "btnRemove", "Xóa", {290, 254, 120, 50}, 17);
    button7 = makeButton(kit, panel1, "button7", "Login", {22, 306, 120, 50}, 18);
    btnLoginAll = makeButton(kit, panel1, "btnLoginAll", "Login all", {156, 306, 120, 50}, 19);
    btnClose = makeButton(kit, panel1, "btnClose", "Close all", {290, 306, 120, 50}, 20);
    btnSapXep = makeButton(kit, panel1, "btnSapXep", "Sắp xếp", {22, 359, 120, 50}, 21);
    btnDelData = makeButton(kit, panel1, "btnDelData", "Xóa dữ liệu", {156, 359, 120, 50}, 22);
    btnLienHe = makeButton(kit, panel1, "btnLienHe", "Contacts", {290, 359, 120, 50}, 23);
    getIPs = makeButton(kit, panel1, "getIPs", "Cập nhật danh sách server", {22, 430, 388, 51}, 24);
    // Tab indexes compare only among siblings inside panel1. The size row (10 to 14) comes first,
    // then the buttons (15 to 24), then groupBox1 (25), then the login range row (26 to 30).
    label6 = makeLabel(kit, panel1, "label6", "Size", {11, 508, 42, 20}, 10);
    txtW = makeTextBox(kit, panel1, "txtW", {53, 504, 79, 26}, 11);
    label7 = makeLabel(kit, panel1, "label7", "X", {141, 509, 20, 20}, 12);
    txtH = makeTextBox(kit, panel1, "txtH", {170, 504, 79, 26}, 13);
    btnUpdateSize = makeButton(kit, panel1, "btnUpdateSize", "OK", {258, 504, 91, 26}, 14);
    label8 = makeLabel(kit, panel1, "label8", "Login từ", {11, 559, 69, 20}, 26);
    fromLogin = makeTextBox(kit, panel1, "fromLogin", {82, 555, 75, 26}, 27);
    label4 = makeLabel(kit, panel1, "label4", "đến", {163, 560, 36, 20}, 28);
    toLogin = makeTextBox(kit, panel1, "toLogin", {207, 555, 69, 26}, 29);
    button20 = makeButton(kit, panel1, "button20", "Login", {284, 553, 91, 31}, 30);
    LayoutKit::stackFrontToBack({button20, toLogin,   label4,     fromLogin, label8,        groupBox1,
                                 getIPs,   btnLienHe, btnDelData, btnSapXep, btnClose,      btnLoginAll,
                                 button7,  btnRemove, btnEdit,    btnAdd,    btnUpdateSize, txtH,
                                 label7,   txtW,      label6});

    connect(btnAdd, &QPushButton::clicked, this, &Quillmarsh::btnAdd_Click);
    connect(btnEdit, &QPushButton::clicked, this, &Quillmarsh::btnEdit_Click);
    connect(btnRemove, &QPushButton::clicked, this, &Quillmarsh::btnRemove_Click);
    connect(button7, &QPushButton::clicked, this, &Quillmarsh::button7_Click);
    connect(btnLoginAll, &QPushButton::clicked, this, &Quillmarsh::btnLoginAll_Click);
    connect(btnClose, &QPushButton::clicked, this, &Quillmarsh::btnClose_Click);
    connect(btnSapXep, &QPushButton::clicked, this, &Quillmarsh::btnSapXep_Click);
    connect(btnDelData, &QPushButton::clicked, this, &Quillmarsh::btnDelData_Click);
    connect(btnLienHe, &QPushButton::clicked, this, &Quillmarsh::btnLienHe_Click);
    connect(getIPs, &QPushButton::clicked, this, &Quillmarsh::getIPs_Click);
    // Each numeric box re-filters itself to digits on every change.
    connect(txtW, &QLineEdit::textChanged, this, &Quillmarsh::txtW_TextChanged);
    connect(txtH, &QLineEdit::textChanged, this, &Quillmarsh::txtH_TextChanged);
    connect(btnUpdateSize, &QPushButton::clicked, this, &Quillmarsh::btnUpdateSize_Click);
    connect(fromLogin, &QLineEdit::textChanged, this, &Quillmarsh::fromLogin_TextChanged);
    connect(toLogin, &QLineEdit::textChanged, this, &Quillmarsh::toLogin_TextChanged);
    connect(button20, &QPushButton::clicked, this, &Quillmarsh::button20_Click);

    // Must come after the grid exists and before applyTabOrder, which sees only widgets present
    // when it runs.
    initializeAccountGrid(scale);
    LayoutKit::applyTabOrder(FormDashboard);

    setObjectName("Quillmarsh");
    setWindowTitle("Quillmarsh");
    setFixedSize(scale.size(1093, 680));
    // No maximize button is offered, which matches the fixed size set above.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
}

void Quillmarsh::initializeAccountGrid(const DesignScale& scale) {
    // The model must be set first: the horizontal header has no sections until then, so the column
    // sizing and hiding below would do nothing.
    dataGridView1->setModel(accountBindingSource);
    dataGridView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dataGridView1->setSelectionMode(QAbstractItemView::SingleSelection);
    dataGridView1->setFrameShape(QFrame::NoFrame);
    dataGridView1->setSortingEnabled(false);
    // A cell shows one line, cut short where it is too long.
    dataGridView1->setWordWrap(false);
    dataGridView1->setItemDelegate(new PlainTextDelegate(dataGridView1));
    QPalette palette = dataGridView1->palette();
    // The empty part of the grid takes the buttons' background color.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    dataGridView1->setPalette(palette);

    QHeaderView* rowHeaders = dataGridView1->verticalHeader();
    rowHeaders->hide();
    rowHeaders->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are hidden from view as headers and fixed at 24 design units high; the user cannot
    // resize them.
    rowHeaders->setDefaultSectionSize(scale.size(0, 24).height());
    QHeaderView* columnHeaders = dataGridView1->horizontalHeader();
    columnHeaders->setSectionResizeMode(QHeaderView::Fixed);
    columnHeaders->setMinimumSectionSize(scale.size(6, 0).width());
    columnHeaders->setStretchLastSection(false);
    // Widths and visibility come from AccountTableModel::columns, one entry per column; every
    // column is fixed in width.
    for (int column = 0; column < AccountTableModel::ColumnCount; ++column) {
        const auto& info = AccountTableModel::columns[column];
        columnHeaders->resizeSection(column, scale.size(info.width, 0).width());
        dataGridView1->setColumnHidden(column, !info.visible);
    }

    connect(dataGridView1, &QTableView::clicked, this,
            [this](const QModelIndex& index) { dataGridView1_CellClick(index.row(), index.column()); });
    // A header click reaches the same handler with row -1, so the handler must tell a header click
    // from a cell click by that value.
    connect(columnHeaders, &QHeaderView::sectionClicked, this,
            [this](int column) { dataGridView1_CellClick(-1, column); });
    connect(dataGridView1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { dataGridView1_CellDoubleClick(index.row(), index.column()); });
}
