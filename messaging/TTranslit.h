#pragma once
// Transliteration between Cyrillic and Latin letters, which makes an SMS text shorter in
// segment terms. One object for the whole program, filled once by Init.
#include <QString>

#include "model/LineList.h"

class TTranslit {
public:
    TTranslit() { Init(); }

    LineList FL;  // Cyrillic -> Latin, 66 pairs "find=replacement"
    LineList BL;  // Latin -> Cyrillic, 64 pairs, letter groups before single letters

    // Fills both tables (replacing what is there).
    void Init();

    // Replaces, pair by pair in list order, every occurrence of the left side by the right
    // side (case-sensitive); then turns the macros that went through the table back into
    // their Latin forms ("%ФИО" -> "%FIO", "%Д", "%Ф", "%И", "%О").
    QString Trans(const QString& S, const LineList& TL) const;
};
