/*
 * Turns clicks on the command page into calls on the one Service instance, Service::gI(). Most
 * buttons send one fixed number: a skill slot, a zone, a map or an item. The text boxes are read
 * through readNumber, and a command goes out only when that gives a value. The map selector sends
 * the position of the picked entry. loadMapNames fills that selector from mapNames, and the
 * text-change handlers keep the map and item boxes to digits.
 */
#include "console/Quillmarsh.h"

#include "console/ChatBox.h"
#include "console/MapNames.h"
#include "console/MessageBox.h"
#include "console/NumberText.h"
#include "network/Service.h"

#include <QComboBox>
#include <QStringList>
#include <QTextEdit>

#include <optional>

namespace {

// Gives the box's plain text to readNumber as a std::string and passes on its result unchanged, so
// an empty optional means no command is sent.
std::optional<std::int32_t> numberIn(const QTextEdit* box) {
    return readNumber(box->toPlainText().toStdString());
}

} // namespace

// Each skill button sends one fixed slot from 0 to 9, in the buttons' order on the panel and not
// by their numbers: button8 sends 7, button9 sends 8 and button10 sends 9.
void Quillmarsh::button12_Click() {
    Service::gI().useSkill(0);
}
void Quillmarsh::button1_Click_1() {
    Service::gI().useSkill(1);
}
void Quillmarsh::button2_Click() {
    Service::gI().useSkill(2);
}
void Quillmarsh::button3_Click() {
    Service::gI().useSkill(3);
}
void Quillmarsh::button4_Click() {
    Service::gI().useSkill(4);
}
void Quillmarsh::button5_Click() {
    Service::gI().useSkill(5);
}
void Quillmarsh::button6_Click() {
    Service::gI().useSkill(6);
}
void Quillmarsh::button8_Click() {
    Service::gI().useSkill(7);
}
void Quillmarsh::button9_Click() {
    Service::gI().useSkill(8);
}
void Quillmarsh::button10_Click() {
    Service::gI().useSkill(9);
}

// The zone buttons run from button19, which sends zone 0, down to button11, which sends zone 7;
// button12 is a skill button.
void Quillmarsh::button19_Click() {
    Service::gI().changeZone(0);
}
void Quillmarsh::button18_Click() {
    Service::gI().changeZone(1);
}
void Quillmarsh::button17_Click() {
    Service::gI().changeZone(2);
}
void Quillmarsh::button16_Click() {
    Service::gI().changeZone(3);
}
void Quillmarsh::button15_Click() {
    Service::gI().changeZone(4);
}
void Quillmarsh::button14_Click() {
    Service::gI().changeZone(5);
}
void Quillmarsh::button13_Click() {
    Service::gI().changeZone(6);
}
void Quillmarsh::button11_Click() {
    Service::gI().changeZone(7);
}

// These numbers go to Service as they stand. GoHome sends -1, which the map selector never sends,
// because it sends only positions of 0 or more.
void Quillmarsh::GoHome_Click() {
    Service::gI().goMap(-1);
}
void Quillmarsh::LangAru_Click() {
    Service::gI().goMap(0);
}
void Quillmarsh::LangMoori_Click() {
    Service::gI().goMap(7);
}
void Quillmarsh::LangKakarot_Click() {
    Service::gI().goMap(14);
}
void Quillmarsh::RungKarin_Click() {
    Service::gI().goMap(47);
}
void Quillmarsh::ThanDien_Click() {
    Service::gI().goMap(45);
}
void Quillmarsh::DaoKame_Click() {
    Service::gI().goMap(5);
}
void Quillmarsh::TTVTTD_Click() {
    Service::gI().goMap(24);
}
void Quillmarsh::TTVTNM_Click() {
    Service::gI().goMap(25);
}
void Quillmarsh::TTVTXD_Click() {
    Service::gI().goMap(26);
}
void Quillmarsh::TPVGT_Click() {
    Service::gI().goMap(19);
}
void Quillmarsh::SieuThi_Click() {
    Service::gI().goMap(84);
}
void Quillmarsh::NuiKhiVang_Click() {
    Service::gI().goMap(80);
}
void Quillmarsh::NhaBulma_Click() {
    Service::gI().goMap(102);
}
void Quillmarsh::ThiTranGinder_Click() {
    Service::gI().goMap(100);
}
void Quillmarsh::HangBang_Click() {
    Service::gI().goMap(110);
}
void Quillmarsh::HangDongPotaufeu_Click() {
    Service::gI().goMap(140);
}
void Quillmarsh::LanhDiaBang_Click() {
    Service::gI().goMap(153);
}
void Quillmarsh::button21_Click() {
    Service::gI().goMap(154);
}

// Fixed item numbers, sent as they are. ThucAn sends -1, like GoHome.
void Quillmarsh::BoHuyet_Click() {
    Service::gI().useItem(382);
}
void Quillmarsh::CuongNo_Click() {
    Service::gI().useItem(381);
}
void Quillmarsh::GiapXen_Click() {
    Service::gI().useItem(384);
}
void Quillmarsh::BoKhi_Click() {
    Service::gI().useItem(383);
}
void Quillmarsh::AnDanh_Click() {
    Service::gI().useItem(385);
}
void Quillmarsh::ThucAn_Click() {
    Service::gI().useItem(-1);
}
void Quillmarsh::KhauTrang_Click() {
    Service::gI().useItem(764);
}
void Quillmarsh::BoHuyet2_Click() {
    Service::gI().useItem(1152);
}
void Quillmarsh::CuongNo2_Click() {
    Service::gI().useItem(1150);
}
void Quillmarsh::GiapXen2_Click() {
    Service::gI().useItem(1153);
}
void Quillmarsh::BoKhi2_Click() {
    Service::gI().useItem(1151);
}
void Quillmarsh::AnDanh2_Click() {
    Service::gI().useItem(1154);
}
void Quillmarsh::CuaRangMe_Click() {
    Service::gI().useItem(880);
}
void Quillmarsh::TomTTCX_Click() {
    Service::gI().useItem(882);
}

void Quillmarsh::btnGoZone_Click() {
    try {
        // An empty box, or one that readNumber cannot read, sends nothing.
        if (const auto zone = numberIn(txtZone)) {
            Service::gI().changeZone(*zone);
        }
    } catch (...) {
        // The zone button never bothers the operator: a command that cannot go out is simply not sent.
    }
}

// This works like the zone box but has no catch, so an exception from reading or sending leaves
// this handler.
void Quillmarsh::goMap_Click() {
    if (const auto map = numberIn(textMap)) {
        Service::gI().goMap(*map);
    }
}

// The picked entry's position is sent as the map number, so mapNames must list its names in
// map-number order: entry 3 sends map 3.
void Quillmarsh::GoMap2_Click() {
    // The selector is editable, but what the operator typed there names no map: only a picked entry does.
    if (const int position = selectMap->currentIndex(); position >= 0) {
        Service::gI().goMap(position);
    }
}

void Quillmarsh::UseItem_Click() {
    if (const auto item = numberIn(idItem)) {
        Service::gI().useItem(*item);
    }
}

// Sends whatever chatText makes of the box; this handler makes no check for empty text.
void Quillmarsh::Chat_Click() {
    Service::gI().chat(chatText(textChat));
}

void Quillmarsh::btnDelData_Click() {
    // Asks the game clients to delete their data; the tool's own records stay as they are.
    if (MessageBox::ask("Bạn có chắc chắn muốn xóa dữ liệu?", "Xác nhận", true)) {
        // Reached only when the confirmation returns true.
        Service::gI().delData();
    }
}

// Setting the filtered text fires this handler once more. On that pass the text is already all
// digits, so the filter sets nothing and the loop ends.
void Quillmarsh::textMap_TextChanged() {
    FilterNonNumericInput(textMap);
}

void Quillmarsh::idItem_TextChanged() {
    FilterNonNumericInput(idItem);
}

// Turns each UTF-8 name in mapNames into a QString, keeping mapNames' order, because GoMap2_Click
// relies on it.
void Quillmarsh::loadMapNames() {
    QStringList names;
    names.reserve(static_cast<qsizetype>(mapNames.size()));
    for (const std::string_view name : mapNames) {
        names.append(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    // Clearing first means a second load replaces the entries instead of adding to them.
    selectMap->clear();
    selectMap->addItems(names);
    // Adding to an empty selector picks its first entry; the operator is to pick one himself.
    selectMap->setCurrentIndex(-1);
}
