#pragma once
// The program's message texts: lines of a colour, "=" and the text to show, e.g.
// "0=Контактов: " / "255=Ошибка" / "$000E9A0E=12". Pure text rules (no widgets).
#include <QList>
#include <QString>

namespace ui {

struct MessageLine {
    bool shown = false;  // the colour part is an integer
    int color = 0;       // $00BBGGRR when shown
    QString text;        // everything after the first "=" (further "=" belong to it), as is
};

// Splits at CR LF, LF or CR. The colour is everything before the first "=", read as a decimal
// or "$" hexadecimal integer; a line whose colour is not an integer (a line without "="
// included) is not shown. A line without "=" has an empty text.
QList<MessageLine> ParseMessageText(const QString& Txt);

// The message box height in pixels: 16 per row plus 89, where every line's text counts its
// rows of 30 characters, rounded up (an empty text counts none). One 40-character line: 121.
int MessageBoxHeight(const QList<MessageLine>& lines);

}  // namespace ui
