#include "console/ChatBox.h"

#include <QKeyEvent>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Shift+Enter in the watched box does what Enter does.
class ParagraphBreaks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::InsertLineSeparator)) {
            static_cast<QTextEdit*>(watched)->insertPlainText(QStringLiteral("\n"));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepLineBreaksAsParagraphs(QTextEdit* box) {
    box->installEventFilter(new ParagraphBreaks(box));
}

std::string chatText(const QTextEdit* box) {
    // The raw text holds a paragraph separator between paragraphs; its UCS-4 form has U+FFFD for each
    // surrogate without its partner.
    QString text;
    for (const char32_t character : box->document()->toRawText().toUcs4()) {
        text += QChar::fromUcs4(character == QChar::ParagraphSeparator ? U'\n' : character);
    }
    return text.toStdString();
}
