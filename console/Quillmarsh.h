#pragma once

#include "console/Account.h"
#include "console/ServerEntry.h"
#include "network/SessionAcceptHandler.h"

#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

class AccountTableModel;
class DesignScale;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextEdit;

// The operator's one main window: the account grid and editor, the game-client controls and the command
// panel, and the life of the tool from its load to its closing.
class Quillmarsh : public QWidget {
    Q_OBJECT

public:
    using Account = ::Account;
    using SessionAcceptHandler = ::SessionAcceptHandler;

    // The listener and the start-up step of each concern run from the load; see Lifecycle.cpp.
    Quillmarsh();
    ~Quillmarsh() override;

    // The one window of the process, made on first use on the user-interface thread.
    static Quillmarsh& gI();

    static std::atomic<bool> isRunning;
    static std::atomic<std::int32_t> clientWidth;
    static std::atomic<std::int32_t> clientHeight;
    // How long a login waits for the started client's main window; set before the first login.
    static std::chrono::milliseconds mainWindowWaitLimit;

    // The window is loaded once, right before it is first shown.
    void setVisible(bool visible) override;
    // Closing never returns: it ends the process.
    void closeEvent(QCloseEvent* event) override;

    // --- lifecycle (Lifecycle.cpp)
    void Form1_Load();
    void ActiveServerSocket();
    void MyForm_FormClosing();

    std::vector<ServerEntry> servers;
    std::int32_t loadAttempts = 0;

    // Each concern has one start-up step, run by the load in a fixed order; a step fails the run by
    // throwing.

    // --- server list (ServerList.cpp)
    std::string GetContentFromUrl(const std::string& url);
    void ExtractServerInfo(const std::string& text);
    bool GetIPFromURL();
    void LoadNameServer();
    void getIPs_Click();
    virtual void loadServerList();

    // --- account list (AccountList.cpp)
    void btnAdd_Click();
    void btnEdit_Click();
    void btnRemove_Click();
    void saveAccount();
    void dataGridView1_CellClick(int rowIndex, int columnIndex);
    void hidePass_CheckedChanged();
    virtual void loadAccounts();

    // --- game-client control (ClientControl.cpp, LoginLoops.cpp, ClientSize.cpp, DigitFilter.cpp)
    void Login(std::int32_t row);
    void closeClient();
    // The closing's first steps: every client killed, then the run flag cleared.
    void closeClientThenStop();
    void FilterNonNumericInput(QWidget* textBox);
    void button7_Click();
    void dataGridView1_CellDoubleClick(int rowIndex, int columnIndex);
    void btnLoginAll_Click();
    void button20_Click();
    void btnClose_Click();
    void btnSapXep_Click();
    void btnUpdateSize_Click();
    void btnLienHe_Click();
    void fromLogin_TextChanged();
    void toLogin_TextChanged();
    void txtW_TextChanged();
    void txtH_TextChanged();
    void txtZone_TextChanged();
    virtual void loadClientSize();
    void loginAllLoop();
    void loginRangeLoop(std::int32_t first, std::int32_t last);
    // How many login loops run at this moment.
    static int loginLoopsRunning();

    // --- command panel (CommandPanel.cpp)
    void button12_Click();
    void button1_Click_1();
    void button2_Click();
    void button3_Click();
    void button4_Click();
    void button5_Click();
    void button6_Click();
    void button8_Click();
    void button9_Click();
    void button10_Click();
    void button19_Click();
    void button18_Click();
    void button17_Click();
    void button16_Click();
    void button15_Click();
    void button14_Click();
    void button13_Click();
    void button11_Click();
    void GoHome_Click();
    void LangAru_Click();
    void LangMoori_Click();
    void LangKakarot_Click();
    void RungKarin_Click();
    void ThanDien_Click();
    void DaoKame_Click();
    void TTVTTD_Click();
    void TTVTNM_Click();
    void TTVTXD_Click();
    void TPVGT_Click();
    void SieuThi_Click();
    void NuiKhiVang_Click();
    void NhaBulma_Click();
    void ThiTranGinder_Click();
    void HangBang_Click();
    void HangDongPotaufeu_Click();
    void LanhDiaBang_Click();
    void button21_Click();
    void BoHuyet_Click();
    void CuongNo_Click();
    void GiapXen_Click();
    void BoKhi_Click();
    void AnDanh_Click();
    void ThucAn_Click();
    void KhauTrang_Click();
    void BoHuyet2_Click();
    void CuongNo2_Click();
    void GiapXen2_Click();
    void BoKhi2_Click();
    void AnDanh2_Click();
    void CuaRangMe_Click();
    void TomTTCX_Click();
    void btnGoZone_Click();
    void goMap_Click();
    void GoMap2_Click();
    void UseItem_Click();
    void Chat_Click();
    void btnDelData_Click();
    void textMap_TextChanged();
    void idItem_TextChanged();
    virtual void loadMapNames();

    // --- controls, named as the operator's layout names them (DashboardLayout.cpp, CommandLayout.cpp)
    QTabWidget* TabControl = nullptr;
    QWidget* FormDashboard = nullptr;
    QWidget* FormCommand = nullptr;

    QTableView* dataGridView1 = nullptr;
    AccountTableModel* accountBindingSource = nullptr;
    QWidget* panel1 = nullptr;
    QGroupBox* groupBox1 = nullptr;
    QLabel* label1 = nullptr;
    QLabel* label2 = nullptr;
    QLabel* label3 = nullptr;
    QLabel* label4 = nullptr;
    QLabel* label5 = nullptr;
    QLabel* label6 = nullptr;
    QLabel* label7 = nullptr;
    QLabel* label8 = nullptr;
    QLineEdit* txtAcc = nullptr;
    QLineEdit* txtPass = nullptr;
    QComboBox* cboSv = nullptr;
    QLineEdit* txtNote = nullptr;
    QCheckBox* hidePass = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* button7 = nullptr;
    QPushButton* btnLoginAll = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnSapXep = nullptr;
    QPushButton* btnDelData = nullptr;
    QPushButton* btnLienHe = nullptr;
    QPushButton* getIPs = nullptr;
    QLineEdit* txtW = nullptr;
    QLineEdit* txtH = nullptr;
    QPushButton* btnUpdateSize = nullptr;
    QLineEdit* fromLogin = nullptr;
    QLineEdit* toLogin = nullptr;
    QPushButton* button20 = nullptr;

    QGroupBox* Skill = nullptr;
    QGroupBox* Zone = nullptr;
    QGroupBox* Map = nullptr;
    QGroupBox* groupBox2 = nullptr;
    QGroupBox* groupBox3 = nullptr;
    QPushButton* button12 = nullptr;
    QPushButton* button1 = nullptr;
    QPushButton* button2 = nullptr;
    QPushButton* button3 = nullptr;
    QPushButton* button4 = nullptr;
    QPushButton* button5 = nullptr;
    QPushButton* button6 = nullptr;
    QPushButton* button8 = nullptr;
    QPushButton* button9 = nullptr;
    QPushButton* button10 = nullptr;
    QPushButton* button19 = nullptr;
    QPushButton* button18 = nullptr;
    QPushButton* button17 = nullptr;
    QPushButton* button16 = nullptr;
    QPushButton* button15 = nullptr;
    QPushButton* button14 = nullptr;
    QPushButton* button13 = nullptr;
    QPushButton* button11 = nullptr;
    QTextEdit* txtZone = nullptr;
    QPushButton* btnGoZone = nullptr;
    QPushButton* GoHome = nullptr;
    QPushButton* LangAru = nullptr;
    QPushButton* LangMoori = nullptr;
    QPushButton* LangKakarot = nullptr;
    QPushButton* RungKarin = nullptr;
    QPushButton* ThanDien = nullptr;
    QPushButton* DaoKame = nullptr;
    QPushButton* TTVTTD = nullptr;
    QPushButton* TTVTNM = nullptr;
    QPushButton* TTVTXD = nullptr;
    QPushButton* TPVGT = nullptr;
    QPushButton* SieuThi = nullptr;
    QPushButton* NuiKhiVang = nullptr;
    QPushButton* NhaBulma = nullptr;
    QPushButton* ThiTranGinder = nullptr;
    QPushButton* HangBang = nullptr;
    QPushButton* HangDongPotaufeu = nullptr;
    QPushButton* LanhDiaBang = nullptr;
    QPushButton* button21 = nullptr;
    QComboBox* selectMap = nullptr;
    QPushButton* GoMap2 = nullptr;
    QTextEdit* textMap = nullptr;
    QPushButton* goMap = nullptr;
    QPushButton* BoHuyet = nullptr;
    QPushButton* CuongNo = nullptr;
    QPushButton* GiapXen = nullptr;
    QPushButton* BoKhi = nullptr;
    QPushButton* AnDanh = nullptr;
    QPushButton* ThucAn = nullptr;
    QPushButton* KhauTrang = nullptr;
    QPushButton* BoHuyet2 = nullptr;
    QPushButton* CuongNo2 = nullptr;
    QPushButton* GiapXen2 = nullptr;
    QPushButton* BoKhi2 = nullptr;
    QPushButton* AnDanh2 = nullptr;
    QPushButton* CuaRangMe = nullptr;
    QPushButton* TomTTCX = nullptr;
    QTextEdit* idItem = nullptr;
    QPushButton* UseItem = nullptr;
    QTextEdit* textChat = nullptr;
    QPushButton* Chat = nullptr;

private:
    void InitializeComponent();
    void initializeFrameAndDashboard(const DesignScale& scale);
    void initializeCommandPage(const DesignScale& scale);
    void initializeAccountGrid(const DesignScale& scale);
    // One run of the load's steps; false when a step failed.
    bool loadOnce();

    // What one pass of a login loop reads of the grid, on the user-interface thread.
    struct LoginPass {
        bool goOn = false;
        std::optional<Account> row; // none for an index outside the grid
    };
    LoginPass readLoginPass(std::int64_t index);
    LoginPass readLoginPassFromLoop(std::int64_t index);
    // Starts the client of a row, waits for its main window and titles it; never raises.
    static void startClient(const Account& row);

    bool loaded = false;
};
