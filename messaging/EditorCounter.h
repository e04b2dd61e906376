#pragma once
// The SMS editor's live clean-up and counter, as plain functions the editor calls on every
// change of its text. No widgets: the editor shows what these return.
#include <QString>

class TMailing;

namespace messaging {

// Removes every double quote, LF and CR, turns tabs into blanks and shrinks runs of blanks
// (two passes of "two blanks -> one": up to four become one). When `caret` is given it is
// moved back by the characters removed before it, so it stays where the user typed.
QString CleanEditorText(const QString& text, int* caret = nullptr);

// What the editor shows for a (cleaned) text of the mailing M (null: no mailing selected).
struct EditorCounter {
    int Length = 0;   // measured length, macros at their widest (CalculateMesLength)
    int Count = 0;    // SMS segments; also the editor's tag
    int Size = 160;   // segment size
    int Rest = 0;     // characters left to the end of the last segment: Size x Count - Length
    QString Caption;  // " Текст сообщения (L/R симв. C СМС): "
    QString Hint;  // text + " ( длина:L симв. C СМС, осталось R симв. до конца сегмента)"
    QString StoredText;   // the trimmed text the mailing keeps
    bool Filled = false;  // the trimmed text is not empty (frame and font green, else red)
};
EditorCounter MeasureEditorText(const QString& text, const TMailing* M);

// The macro buttons of the editor by tag: 1 " %F ", 2 " %I ", 3 " %O ", 4 " %FIO ", 5 " %D ";
// other tags give "".
QString MacroButtonText(int tag);

// Puts the macro of button `tag` into the text at the caret given as line and column (both
// from 0): offset = line x (length of the first line) + column, clamped to the text. `caret`
// gets the new caret position, just before the inserted text's trailing blank.
QString InsertMacro(const QString& text, int line, int column, int tag, int* caret);

// A template chosen from the "Шаблон" menu goes to the end of the text after a blank.
inline QString AppendTemplate(const QString& text, const QString& templateText) {
    return text + u' ' + templateText;
}

// The group box caption before any text is measured.
inline constexpr const char16_t* kEditorIdleCaption = u" Текст сообщения:  ";

}  // namespace messaging
