// The command panel of the real window, clicked as the operator clicks it, against two sim-client programs
// connected to the real listener on the game port: what each client unscrambles is what the panel sent.
#include "LinkSupport.h"
#include "console/MessageBox.h"
#include "console/Quillmarsh.h"
#include "network/Service.h"
#include "store/CorvaneRMS.h"
#include "support/CaseName.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/LoopbackPort.h"
#include "support/Sandbox.h"
#include "support/Wait.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::byCaseName;
using testsupport::fileLines;
using testsupport::NamedCase;
using testsupport::waitFor;

struct PanelCase : NamedCase {
    const char* button;
    std::function<void(Quillmarsh&)> prepare;
    // The log line each client gets from the click, "<command> <payload hex or ->"; null for none.
    const char* received;
    bool asksToConfirm = false;
};

constexpr const char* nothing = nullptr;

// The window after its load, with its listener on the game port and two keyed clients, made once for the
// whole run as the listener lasts as long as the process. Each case reads on where the one before stopped.
class ConnectedPanel : public testing::Environment {
public:
    void SetUp() override {
        ASSERT_FALSE(testsupport::somethingListensOn(2002)) << "something else listens on port 2002";
        sandbox = std::make_unique<testsupport::Sandbox>();
        // Stored and empty: the load takes it as it is and downloads nothing.
        CorvaneRMS::SaveData("serverList", "");
        window = std::make_unique<Quillmarsh>();
        window->show(); // runs the load, which starts the listener
        // What the load shows is not the panel's to judge; the cases start from no box.
        static_cast<void>(MessageBox::takeShown());
        // Each client connects and asks for its key by itself, and logs every frame it unscrambles.
        for (std::size_t i = 0; i < clients.size(); ++i) {
            logs[i] = sandbox->root() / ("client" + std::to_string(i) + ".log");
            clients[i].emplace(
                testsupport::startSimClient({{"QM_SIM_PORT", "2002"}, {"QM_SIM_LOG", logs[i].string()}}));
        }
        ASSERT_TRUE(waitFor([&] {
            return testsupport::sessionCount() == clients.size() && !fileLines(logs[0]).empty() &&
                   !fileLines(logs[1]).empty();
        })) << "the two clients were not connected and keyed in time";
        ready = true;
    }

    // The tool lets go of the clients as its closing does; each client then ends by itself.
    void TearDown() override {
        const std::vector<std::shared_ptr<ISession>> sessions = testsupport::sessionsNow();
        for (auto it = sessions.rbegin(); it != sessions.rend(); ++it) {
            (*it)->disconnect();
            (*it)->dispose();
        }
        for (auto& client : clients) {
            if (client) {
                EXPECT_EQ(client->exitCode(), 0) << "a client did not end cleanly when the tool let go";
            }
            client.reset();
        }
        window.reset();
        sandbox.reset();
    }

    // The frames each client got since the last call, up to a marker command sent now: as every session
    // sends in order, a frame the panel sent would stand before the marker.
    std::array<std::vector<std::string>, 2> framesSinceLastLook() {
        const std::int32_t marker = 0x7E570000 + ++markers;
        Service::gI().useItem(marker);
        char markerLine[16];
        std::snprintf(markerLine, sizeof markerLine, "5 %08x", static_cast<unsigned>(marker));
        std::array<std::vector<std::string>, 2> frames;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            std::vector<std::string> lines;
            const bool arrived = waitFor([&] {
                // "key <hex>", then one "<command> <payload hex or ->" per frame.
                lines = fileLines(logs[i]);
                return lines.size() > linesRead[i] && lines.back() == markerLine;
            });
            EXPECT_TRUE(arrived) << "client " << i << " never got the marker " << markerLine;
            if (arrived) {
                frames[i].assign(lines.begin() + static_cast<std::ptrdiff_t>(linesRead[i]), lines.end() - 1);
            }
            linesRead[i] = lines.size();
        }
        return frames;
    }

    bool ready = false;
    std::unique_ptr<Quillmarsh> window;

private:
    std::unique_ptr<testsupport::Sandbox> sandbox;
    std::array<std::optional<testsupport::ChildProcess>, 2> clients;
    std::array<std::filesystem::path, 2> logs;
    std::array<std::size_t, 2> linesRead{1, 1}; // past the key line
    int markers = 0;
};

auto* const panel = static_cast<ConnectedPanel*>(testing::AddGlobalTestEnvironment(new ConnectedPanel));

class CommandPanelWire : public testing::TestWithParam<PanelCase> {
protected:
    void SetUp() override { ASSERT_TRUE(panel->ready); }
};

TEST_P(CommandPanelWire, BothClientsGetWhatTheControlSends) {
    const PanelCase& row = GetParam();
    Quillmarsh& window = *panel->window;
    if (row.prepare) {
        row.prepare(window);
    }
    auto* button = window.findChild<QPushButton*>(row.button);
    ASSERT_NE(button, nullptr) << row.button;
    QTest::mouseClick(button, Qt::LeftButton);

    const auto shown = MessageBox::takeShown();
    if (row.asksToConfirm) {
        ASSERT_EQ(shown.size(), 1U);
        EXPECT_EQ(shown[0].text.toStdString(), "Bạn có chắc chắn muốn xóa dữ liệu?");
        EXPECT_EQ(shown[0].caption.toStdString(), "Xác nhận");
        EXPECT_TRUE(shown[0].question);
        EXPECT_EQ(shown[0].icon, MessageBox::Icon::Question);
    } else {
        EXPECT_TRUE(shown.empty()) << "a box came up: " << shown[0].text.toStdString();
    }
    const auto expected =
        row.received == nothing ? std::vector<std::string>{} : std::vector<std::string>{row.received};
    const auto frames = panel->framesSinceLastLook();
    EXPECT_EQ(frames[0], expected) << "first client";
    EXPECT_EQ(frames[1], expected) << "second client";
    // The tool's own records are never the panel's business, deleting the clients' data included.
    EXPECT_EQ(CorvaneRMS::ReadData("serverList"), std::optional<std::string>(""));
}

// Replaces the box's text with what the operator types.
void type(QTextEdit* box, const char* keys) {
    box->clear();
    QTest::keyClicks(box, keys);
}

// Types characters that keyClicks cannot carry, each as one key press that brings it, as a compose key
// or a keyboard layout does.
void typeCharacters(QTextEdit* box, QStringView characters) {
    for (const QChar character : characters) {
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

// Puts a text into the box without typing, for characters no key gives.
void paste(QTextEdit* box, const char* utf8) {
    box->setPlainText(QString::fromUtf8(utf8));
}

void pick(QComboBox* selector, int position) {
    selector->setCurrentIndex(position);
}

// Every button of the Command page once, with its command and value.
const PanelCase everyButton[] = {
    {"Skill1", "button12", {}, "1 00"},
    {"Skill2", "button1", {}, "1 01"},
    {"Skill3", "button2", {}, "1 02"},
    {"Skill4", "button3", {}, "1 03"},
    {"Skill5", "button4", {}, "1 04"},
    {"Skill6", "button5", {}, "1 05"},
    {"Skill7", "button6", {}, "1 06"},
    {"Skill8", "button8", {}, "1 07"},
    {"Skill9", "button9", {}, "1 08"},
    {"Skill10", "button10", {}, "1 09"},
    {"Zone0", "button19", {}, "2 00"},
    {"Zone1", "button18", {}, "2 01"},
    {"Zone2", "button17", {}, "2 02"},
    {"Zone3", "button16", {}, "2 03"},
    {"Zone4", "button15", {}, "2 04"},
    {"Zone5", "button14", {}, "2 05"},
    {"Zone6", "button13", {}, "2 06"},
    {"Zone7", "button11", {}, "2 07"},
    {"ZoneBox256", "btnGoZone", [](Quillmarsh& w) { type(w.txtZone, "256"); }, "2 00"},
    {"VeNha", "GoHome", {}, "3 ff"},
    {"LangAru", "LangAru", {}, "3 00"},
    {"LangMoori", "LangMoori", {}, "3 07"},
    {"LangKakarot", "LangKakarot", {}, "3 0e"},
    {"RungKarin", "RungKarin", {}, "3 2f"},
    {"ThanDien", "ThanDien", {}, "3 2d"},
    {"DaoKame", "DaoKame", {}, "3 05"},
    {"TTVTTD", "TTVTTD", {}, "3 18"},
    {"TTVTNM", "TTVTNM", {}, "3 19"},
    {"TTVTXD", "TTVTXD", {}, "3 1a"},
    {"TPVegeta", "TPVGT", {}, "3 13"},
    {"SieuThi", "SieuThi", {}, "3 54"},
    {"NuiKhiVang", "NuiKhiVang", {}, "3 50"},
    {"NhaBulma", "NhaBulma", {}, "3 66"},
    {"ThiTranGinder", "ThiTranGinder", {}, "3 64"},
    {"HangBang", "HangBang", {}, "3 6e"},
    {"HDPotaufeu", "HangDongPotaufeu", {}, "3 8c"},
    {"LanhDiaBang", "LanhDiaBang", {}, "3 99"},
    {"HanhTinhBill", "button21", {}, "3 9a"},
    {"SelectorEntry26", "GoMap2", [](Quillmarsh& w) { pick(w.selectMap, 26); }, "3 1a"},
    {"MapBox154", "goMap", [](Quillmarsh& w) { type(w.textMap, "154"); }, "3 9a"},
    {"BoHuyet", "BoHuyet", {}, "5 0000017e"},
    {"CuongNo", "CuongNo", {}, "5 0000017d"},
    {"GiapXen", "GiapXen", {}, "5 00000180"},
    {"BoKhi", "BoKhi", {}, "5 0000017f"},
    {"AnDanh", "AnDanh", {}, "5 00000181"},
    {"ThucAn", "ThucAn", {}, "5 ffffffff"},
    {"KhauTrang", "KhauTrang", {}, "5 000002fc"},
    {"BoHuyet2", "BoHuyet2", {}, "5 00000480"},
    {"CuongNo2", "CuongNo2", {}, "5 0000047e"},
    {"GiapXen2", "GiapXen2", {}, "5 00000481"},
    {"BoKhi2", "BoKhi2", {}, "5 0000047f"},
    {"AnDanh2", "AnDanh2", {}, "5 00000482"},
    {"CuaRangMe", "CuaRangMe", {}, "5 00000370"},
    {"TomTTCX", "TomTTCX", {}, "5 00000372"},
    {"ItemBox1152", "UseItem", [](Quillmarsh& w) { type(w.idItem, "1152"); }, "5 00000480"},
    {"ChatEmpty", "Chat", [](Quillmarsh& w) { w.textChat->clear(); }, "6 0000"},
};

// The boxes, the selector and the delete confirmation at their edges.
const PanelCase edges[] = {
    {"ZoneBoxEmpty", "btnGoZone", [](Quillmarsh& w) { w.txtZone->clear(); }, nothing},
    {"ZoneBoxBeyond32Bits", "btnGoZone", [](Quillmarsh& w) { type(w.txtZone, "99999999999"); }, nothing},
    {"MapBoxEmpty", "goMap", [](Quillmarsh& w) { w.textMap->clear(); }, nothing},
    {"MapBoxArabicIndicDigits", "goMap", [](Quillmarsh& w) { paste(w.textMap, "١٥٤"); }, nothing},
    {"ItemBoxAboveInt32", "UseItem", [](Quillmarsh& w) { type(w.idItem, "4294967295"); }, nothing},
    {"ItemBoxFullWidthDigits", "UseItem", [](Quillmarsh& w) { paste(w.idItem, "１１５２"); }, nothing},
    // The typed text is the name of entry 95, but nothing is picked.
    {"SelectorNothingPicked", "GoMap2",
     [](Quillmarsh& w) {
         pick(w.selectMap, -1);
         QTest::keyClicks(w.selectMap->lineEdit(), "95");
         ASSERT_EQ(w.selectMap->currentText(), "95");
     },
     nothing},
    {"SelectorLastEntry", "GoMap2", [](Quillmarsh& w) { pick(w.selectMap, 178); }, "3 b2"},
    {"ChatKeepsItsBlanks", "Chat", [](Quillmarsh& w) { paste(w.textChat, "  Chào  "); },
     "6 000920204368c3a06f2020"},
    // The chat goes out as typed: no-break spaces and line separators are characters of the text.
    {"ChatKeepsNoBreakSpace", "Chat", [](Quillmarsh& w) { type(w.textChat, "a\u00A0b"); }, "6 000461c2a062"},
    {"ChatKeepsLineSeparator", "Chat",
     [](Quillmarsh& w) {
         w.textChat->clear();
         typeCharacters(w.textChat, u"a\u2028b");
     },
     "6 000561e280a862"},
    // Each line break the operator makes goes out as a line feed, whichever key made it; a paragraph
    // separator is a line break of the box as soon as it is typed.
    {"ChatLineBreaks", "Chat",
     [](Quillmarsh& w) {
         type(w.textChat, "a");
         QTest::keyClick(w.textChat, Qt::Key_Return);
         QTest::keyClicks(w.textChat, "b");
         QTest::keyClick(w.textChat, Qt::Key_Return, Qt::ShiftModifier);
         QTest::keyClicks(w.textChat, "c");
         QTest::keyClick(w.textChat, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
         typeCharacters(w.textChat, u"d\u2029e");
     },
     "6 0009610a620a630a640a65"},
    // A surrogate without its partner is no character: it goes out as U+FFFD; a whole pair stays.
    {"ChatLoneSurrogates", "Chat",
     [](Quillmarsh& w) { w.textChat->setPlainText(QStringView(u"a\xD800\U0001F409\xDC00").toString()); },
     "6 000b61efbfbdf09f9089efbfbd"},
    {"DeleteDataAnsweredNo", "btnDelData", [](Quillmarsh&) { MessageBox::setNextAnswer(false); }, nothing,
     true},
    {"DeleteDataAnsweredYes", "btnDelData", [](Quillmarsh&) { MessageBox::setNextAnswer(true); }, "4 -",
     true},
};

INSTANTIATE_TEST_SUITE_P(EveryButton, CommandPanelWire, testing::ValuesIn(everyButton), byCaseName);
INSTANTIATE_TEST_SUITE_P(Edges, CommandPanelWire, testing::ValuesIn(edges), byCaseName);

} // namespace
