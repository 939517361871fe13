#pragma once

#include <QString>

#include <functional>
#include <vector>

// What a message box showed while it was really up.
struct SeenBox {
    QString text;
    Qt::TextFormat format;
};

// Runs the action with the tool's message boxes really coming up instead of being recorded; each box is
// read while it is open and then closed without its Yes button. Recording resumes afterwards.
std::vector<SeenBox> runWithRealBoxes(const std::function<void()>& action);
