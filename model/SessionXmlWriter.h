#pragma once
// Writes the XML text of the session file element by element, straight into an encoder, so a
// session of any size is never held twice in memory.
//
// Values are the text content of their own elements: "&", "<", ">" escaped; CR and control
// characters as character references, so they come back as they were. Two sequences that the
// E12 layer would corrupt are written as character references too: any "Ь" (the decoder turns
// "ЬЬЬ" into "Б") and the third character of a sequence whose shifted form reads "E12" (the
// decoder removes every "E12"). Both forms read the same with any XML reader.
#include <QHash>
#include <QString>

#include <functional>
#include <string>

#include "model/DateTime.h"

class LineList;

class SessionXmlWriter {
public:
    // `sink` receives the text in pieces, in order; `shift` is the E12 shift of the file.
    SessionXmlWriter(std::function<void(std::u16string_view)> sink, int shift);

    void Open(std::u16string_view name);   // <name>
    void Close(std::u16string_view name);  // </name>
    void Empty(std::u16string_view name);  // <name/>
    void Text(std::u16string_view name, const QString& value);
    void Int(std::u16string_view name, int value);
    void Flag(std::u16string_view name, bool value);           // "-1" / "0"
    void Date(std::u16string_view name, TDateTime value);      // DD.MM.YYYY
    void DateTime(std::u16string_view name, TDateTime value);  // date alone at midnight
    void Lines(std::u16string_view name, const LineList& lines);
    // Hands the rest of the text to the sink.
    void Finish();

private:
    void Escaped(const QString& value);
    void FlushIfFull();

    std::function<void(std::u16string_view)> sink_;
    std::u16string buf_;
    char16_t marker_[3];  // the characters that shift to "E12"
    // Date texts repeat a lot (unknown birth dates above all): each is formatted once.
    QHash<TDateTime, QString> dateTexts_;
};
