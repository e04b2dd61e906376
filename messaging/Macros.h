#pragma once
// The five insert macros, in the one order every resolver uses: "%FIO" before "%F" so the
// "%F" inside "%FIO" is never taken for the surname.
#include <QString>

#include <array>

class TContact;

namespace messaging {

struct MacroDef {
    const char16_t* macro;        // "%FIO"
    const char16_t* placeholder;  // "/_FIO_/" as the vendor service expects it
    int kind;                     // field kind: 1 %F, 2 %I, 3 %O, 4 %FIO, 5 %D
};

inline constexpr std::array<MacroDef, 5> kMacros{{
    {u"%FIO", u"/_FIO_/", 4},
    {u"%F", u"/_F_/", 1},
    {u"%I", u"/_I_/", 2},
    {u"%O", u"/_O_/", 3},
    {u"%D", u"/_D_/", 5},
}};

// The raw value of a field kind for one contact: 1 LName, 2 FName, 3 MName,
// 4 LName + " " + FName + " " + MName, 5 the date text of BDate; other kinds give "".
QString FieldValue(const TContact& c, int kind);

}  // namespace messaging
