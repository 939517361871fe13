#include "console/MessageBox.h"

#include <QMessageBox>

#include <deque>
#include <mutex>
#include <utility>

namespace {

struct Recorder {
    std::mutex lock;
    bool active = false;
    std::deque<bool> answers;
    std::vector<MessageBox::Shown> shown;
};

Recorder& recorder() {
    static Recorder instance;
    return instance;
}

QMessageBox::Icon toolkitIcon(MessageBox::Icon icon) {
    switch (icon) {
    case MessageBox::Icon::Information:
        return QMessageBox::Information;
    case MessageBox::Icon::Error:
        return QMessageBox::Critical;
    case MessageBox::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Records the box when tests asked for it; the answer then comes from the queue.
std::optional<bool> recorded(const MessageBox::Shown& box) {
    Recorder& r = recorder();
    std::lock_guard guard(r.lock);
    if (!r.active) {
        return std::nullopt;
    }
    r.shown.push_back(box);
    if (r.answers.empty()) {
        return false;
    }
    const bool yes = r.answers.front();
    r.answers.pop_front();
    return yes;
}

// Runs the box and returns the button pressed. Texts can carry what a server chose (an error message
// names the character set its answer declared), so no text is read as markup: a link in it would open
// the browser on a click.
QMessageBox::StandardButton run(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, caption, text, buttons);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void MessageBox::show(const QString& text, const QString& caption, Icon icon) {
    if (recorded({text, caption, icon, false})) {
        return;
    }
    static_cast<void>(run(toolkitIcon(icon), caption, text, QMessageBox::Ok, QMessageBox::Ok));
}

bool MessageBox::ask(const QString& text, const QString& caption, bool yesIsDefault) {
    if (const auto answer = recorded({text, caption, Icon::Question, true})) {
        return *answer;
    }
    return run(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
               yesIsDefault ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

void MessageBox::recordInstead() {
    std::lock_guard guard(recorder().lock);
    recorder().active = true;
}

void MessageBox::stopRecording() {
    std::lock_guard guard(recorder().lock);
    recorder().active = false;
}

void MessageBox::setNextAnswer(bool yes) {
    std::lock_guard guard(recorder().lock);
    recorder().answers.push_back(yes);
}

std::vector<MessageBox::Shown> MessageBox::takeShown() {
    std::lock_guard guard(recorder().lock);
    return std::exchange(recorder().shown, {});
}
