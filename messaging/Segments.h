#pragma once
// How many SMS segments a text takes. Lengths are UTF-16 code units; every unit counts one.
#include <QString>
#include <QStringView>

class TMailing;

namespace messaging {

struct SegmentCount {
    int count = 0;   // number of segments
    int size = 160;  // segment size: 160/153 (Latin) or 70/67 (with a Russian letter)
};

// True when t holds one of the 66 Russian letters (а..я, ё and their capitals).
bool HasRussianLetter(QStringView t);

// The segment rule: size 160, or 70 with a Russian letter; a longer text is cut into parts of
// 153 or 67. An empty text is 0 segments of 160.
SegmentCount SegmentRule(QStringView t);

// A run of "х" (U+0445) as long as the longest value of the macro kind among the mailing's
// recipients (1 %F, 2 %I, 3 %O, 4 %FIO over recipients with a first name, 5 %D over all).
// No mailing, no recipients or another kind give the empty text.
QString GetInsertWidth(int Kind, const TMailing* M);

// Measures a mailing text with each macro widened to its longest value (GetInsertWidth).
// Returns the measured length; SMSCnt gets the segments, SMSLth the segment size.
// M may be null: macros then count as nothing.
int CalculateMesLength(const QString& Mes, const TMailing* M, int& SMSCnt, int& SMSLth);

// Segments of a text whose macros count as nothing (and whose doubled blanks around them are
// dropped). Used on texts already resolved for one recipient and on stored texts.
int CalculateMesLength2(const QString& Mes);

}  // namespace messaging
