#pragma once

#include <string>

class QTextEdit;

// The chat box, whose text goes out as the operator typed it. Its document holds each line break as a
// paragraph break; every other character stays as it was typed.

// Makes the line break of Shift+Enter, which the box would keep as a line separator, a paragraph break
// like that of Enter, so that a line separator in the text is one the operator typed as a character.
void keepLineBreaksAsParagraphs(QTextEdit* box);

// The box's text in UTF-8: a paragraph break as "\n", a surrogate without its partner as U+FFFD, and
// every other character unchanged (the box's plain-text reading would turn no-break spaces into blanks
// and line separators into line feeds).
std::string chatText(const QTextEdit* box);
