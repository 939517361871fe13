#include "console/Quillmarsh.h"

#include "console/MessageBox.h"
#include "console/NumberText.h"
#include "console/TextSplit.h"
#include "store/CorvaneRMS.h"

#include <QLineEdit>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Empty means not set; otherwise the number of the box, or none when it is no number.
std::optional<std::int32_t> sizeIn(const QLineEdit* box) {
    const std::string text = box->text().toStdString();
    return text.empty() ? std::optional<std::int32_t>(-1) : readNumber(text);
}

// A size that is set, above 0, takes effect with its box; anything else leaves both as they are.
void takeStoredSize(std::string_view piece, std::atomic<std::int32_t>& size, QLineEdit* box) {
    const std::optional<std::int32_t> value = readNumber(piece);
    if (value && *value > 0) {
        size = *value;
        box->setText(QString::number(*value));
    }
}

} // namespace

void Quillmarsh::btnUpdateSize_Click() {
    const std::optional<std::int32_t> width = sizeIn(txtW);
    if (!width) {
        return;
    }
    clientWidth = *width;
    const std::optional<std::int32_t> height = sizeIn(txtH);
    if (!height) {
        return;
    }
    clientHeight = *height;
    CorvaneRMS::SaveData("size", std::to_string(clientWidth) + "|" + std::to_string(clientHeight));
    MessageBox::show("Đã lưu!", "Thành công!", MessageBox::Icon::Information);
}

void Quillmarsh::loadClientSize() {
    const std::optional<std::string> text = CorvaneRMS::ReadData("size");
    if (!text || text->empty()) {
        return;
    }
    const std::vector<std::string_view> pieces = splitAll(*text, '|');
    if (pieces.size() < 2) {
        return;
    }
    takeStoredSize(pieces[0], clientWidth, txtW);
    takeStoredSize(pieces[1], clientHeight, txtH);
}
