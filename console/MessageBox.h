#pragma once

#include <QString>

#include <optional>
#include <vector>

// Every message box of the tool: modal, without an owner window. Tests switch it to record what
// would have been shown and to give the answer of the next question.
class MessageBox {
public:
    enum class Icon { Information, Error, Question };

    struct Shown {
        QString text;
        QString caption;
        Icon icon;
        bool question;
    };

    MessageBox() = delete;

    // A box with the OK button.
    static void show(const QString& text, const QString& caption, Icon icon);
    // A Yes/No box with the question icon; true on Yes.
    static bool ask(const QString& text, const QString& caption, bool yesIsDefault);

    // Test hooks: boxes are recorded instead of shown, until recording stops; questions get the queued
    // answer, No when none is queued.
    static void recordInstead();
    static void stopRecording();
    static void setNextAnswer(bool yes);
    static std::vector<Shown> takeShown();
};
