#include "RealBoxes.h"

#include "console/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

std::vector<SeenBox> runWithRealBoxes(const std::function<void()>& action) {
    std::vector<SeenBox> seen;
    // A box's own event loop runs the timer while the box is open.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text() == box->text()) {
                seen.push_back({label->text(), label->textFormat()});
            }
        }
        box->done(QMessageBox::No);
    });
    closer.start(10);
    MessageBox::stopRecording();
    action();
    MessageBox::recordInstead();
    return seen;
}
