#include "console/Quillmarsh.h"

#include <QLineEdit>
#include <QTextEdit>

#include <algorithm>

namespace {

// Every decimal digit, ASCII or not, those beyond the Basic Multilingual Plane included: each character
// is judged whole, and a kept one keeps both its UTF-16 units, which is how the boxes count their caret.
QString digitsOf(const QString& text) {
    QString digits;
    for (const char32_t character : text.toUcs4()) {
        if (QChar::isDigit(character)) {
            digits += QChar::fromUcs4(character);
        }
    }
    return digits;
}

void filterLine(QLineEdit* box) {
    const qsizetype caret = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    const QString digits = digitsOf(box->text());
    if (digits != box->text()) {
        box->setText(digits);
    }
    box->setCursorPosition(static_cast<int>(std::min(caret, digits.size())));
}

void filterText(QTextEdit* box) {
    const qsizetype caret = box->textCursor().selectionStart();
    const QString digits = digitsOf(box->toPlainText());
    if (digits != box->toPlainText()) {
        box->setPlainText(digits);
    }
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(static_cast<int>(std::min(caret, digits.size())));
    box->setTextCursor(cursor);
}

} // namespace

void Quillmarsh::FilterNonNumericInput(QWidget* textBox) {
    if (auto* line = qobject_cast<QLineEdit*>(textBox)) {
        filterLine(line);
    } else if (auto* text = qobject_cast<QTextEdit*>(textBox)) {
        filterText(text);
    }
}

void Quillmarsh::fromLogin_TextChanged() {
    FilterNonNumericInput(fromLogin);
}

void Quillmarsh::toLogin_TextChanged() {
    FilterNonNumericInput(toLogin);
}

void Quillmarsh::txtW_TextChanged() {
    FilterNonNumericInput(txtW);
}

void Quillmarsh::txtH_TextChanged() {
    FilterNonNumericInput(txtH);
}

void Quillmarsh::txtZone_TextChanged() {
    FilterNonNumericInput(txtZone);
}
