/*
 * Spells amounts of money in Russian words. IntegerInWords walks a digit text in groups of three
 * from the right, words each group with ThreeDigitsInWords and puts the group's name, with an
 * ending chosen by its declension key, in front. AmountFromFixedText splits a right-aligned fixed
 * text into roubles and two kopeck digits. It declines the unit stems with Endings::For and
 * DeclensionKey, then upper-cases the first letter. Every word table is indexed by a digit value
 * from 0 to 9.
 */
#include "libs/sumwords/AmountInWords.h"

#include <array>

namespace sumwords {

namespace {

using Words = std::array<std::u16string_view, 10>;

// Index 0 is empty, so a zero digit adds no word.
constexpr Words kHundreds = {u"",         u"сто ",      u"двести ",  u"триста ",    u"четыреста ",
                             u"пятьсот ", u"шестьсот ", u"семьсот ", u"восемьсот ", u"девятьсот "};
constexpr Words kTens = {
    u"",           u"десять ",     u"двадцать ",  u"тридцать ",    u"сорок ",
    u"пятьдесят ", u"шестьдесят ", u"семьдесят ", u"восемьдесят ", u"девяносто "};
// Stems before "надцать " (eleven to nineteen); none for zero.
constexpr Words kTeens = {u"",    u"один", u"две", u"три",   u"четыр",
                          u"пят", u"шест", u"сем", u"восем", u"девят"};
// The feminine table serves the thousands group: "одна тысяча", "две тысячи".
constexpr Words kUnitsMasculine = {u"",      u"один ",  u"два ",  u"три ",    u"четыре ",
                                   u"пять ", u"шесть ", u"семь ", u"восемь ", u"девять "};
constexpr Words kUnitsFeminine = {u"",      u"одна ",  u"две ",  u"три ",    u"четыре ",
                                  u"пять ", u"шесть ", u"семь ", u"восемь ", u"девять "};

enum class Gender { Masculine, Feminine };

struct GroupName {
    std::u16string_view name;
    Gender gender;
};
// Index i is the i-th group of three counted from the right, so six groups cover 18 digits. Group
// 0 is never named, because only groups after the first get a name.
constexpr std::array<GroupName, 6> kGroups = {{{u"", Gender::Masculine},
                                               {u"тысяч", Gender::Feminine},
                                               {u"миллион", Gender::Masculine},
                                               {u"миллиард", Gender::Masculine},
                                               {u"триллион", Gender::Masculine},
                                               {u"квадраллион", Gender::Masculine}}};

// Endings by declension key: key "0" and "5".."9" share one form, "1" has its own, "2".."4"
// theirs. A key that is not a digit has no ending.
struct Endings {
    std::u16string_view zeroOrMany, one, few;
    // Example: key '3' gives `few`, '7' gives `zeroOrMany`, and the zero key of an empty number
    // gives an empty ending.
    std::u16string_view For(char16_t key) const {
        if (key == u'1') return one;
        if (key >= u'2' && key <= u'4') return few;
        if (key == u'0' || (key >= u'5' && key <= u'9')) return zeroOrMany;
        return {};
    }
};
// With the stems: "тысяч " for many, "тысяча " for one, "тысячи " for few. The masculine forms are
// "миллионов ", "миллион " and "миллиона ".
constexpr Endings kFeminineGroup = {u" ", u"а ", u"и "};
constexpr Endings kMasculineGroup = {u"ов ", u" ", u"а "};
constexpr Endings kRouble = {u"ей", u"ь", u"я"};
constexpr Endings kKopeck = {u"ек", u"йка", u"йки"};

// A character that is not a digit reads as 0, so every table index stays within 0..9.
std::size_t Digit(char16_t c) { return (c >= u'0' && c <= u'9') ? std::size_t(c - u'0') : 0; }

// The view must hold at least three characters. "013" takes the teen branch: "три" + "надцать "
// gives "тринадцать ". "010" has u == 0 and gives "десять " from kTens.
std::u16string ThreeDigitsInWords(std::u16string_view hundreds_tens_units, Gender gender) {
    const std::size_t h = Digit(hundreds_tens_units[0]);
    const std::size_t t = Digit(hundreds_tens_units[1]);
    const std::size_t u = Digit(hundreds_tens_units[2]);
    std::u16string out(kHundreds[h]);
    if (t == 1 && u > 0) {
        out.append(kTeens[u]).append(u"надцать ");
    } else {
        out.append(kTens[t]);
        out.append(gender == Gender::Feminine ? kUnitsFeminine[u] : kUnitsMasculine[u]);
    }
    return out;
}

// Latin a..z and Cyrillic а..я lie 0x20 above their capitals. ѐ..џ (U+0450..U+045F) lie 0x50 above
// U+0400..U+040F.
char16_t UpperFirst(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 0x20;
    if (c >= u'а' && c <= u'я') return c - 0x20;
    if (c >= u'ѐ' && c <= u'џ') return c - 0x50;
    return c;
}

}  // namespace

// "11" gives '0' ("рублей"), "21" gives '1' ("рубль"), and an empty text gives 0, which has no
// ending.
char16_t DeclensionKey(std::u16string_view number) {
    if (number.empty()) return 0;
    if (number.size() >= 2 && number[number.size() - 2] == u'1') return u'0';
    return number.back();
}

std::u16string IntegerInWords(std::u16string_view digits) {
    const bool negative = !digits.empty() && digits.front() == u'-';
    if (negative) digits.remove_prefix(1);

    // The two leading zeros let the leftmost group still be cut as three characters. For "1001",
    // padded is "001001" and there are (4+2)/3 = 2 groups: "001" starting at index 3, then "001"
    // starting at index 0.
    std::u16string padded = u"00";
    padded.append(digits);
    const std::size_t groupCount = (digits.size() + 2) / 3;
    std::u16string words;
    // Groups past the sixth are the leftmost ones, and they are not written.
    for (std::size_t i = 0; i < groupCount && i < kGroups.size(); ++i) {
        // Three characters ending at the group's last digit.
        const std::u16string_view group =
            std::u16string_view(padded).substr(digits.size() - 1 - 3 * i, 3);
        const GroupName& g = kGroups[i];
        // An all-zero group gets no name: "1000000" gives "один миллион ", with no "тысяч".
        if (i > 0 && group != u"000") {
            // Eleven to nineteen decline like many ("одиннадцать тысяч"), whatever their last
            // digit.
            const char16_t key = group[1] == u'1' ? u'0' : group[2];
            const Endings& e = g.gender == Gender::Feminine ? kFeminineGroup : kMasculineGroup;
            // Groups are handled right to left, so each name, and then the group's words, are put
            // in front of the text built so far.
            words.insert(0, std::u16string(g.name).append(e.For(key)));
        }
        words.insert(0, ThreeDigitsInWords(group, g.gender));
    }
    // Also covers "0" and an empty text: an all-zero group writes nothing.
    if (words.empty()) words = u"ноль";
    if (negative) words.insert(0, u"минус ");
    return words;
}

// The text must end with a separator and two kopeck digits. A scientific form, or anything
// shorter, is returned as it is.
std::u16string AmountFromFixedText(std::u16string_view fixed) {
    if (fixed.find(u'E') != std::u16string_view::npos || fixed.size() < 3)
        return std::u16string(fixed);
    // Leading blanks come from right alignment. Without them removed, IntegerInWords would read a
    // blank as a digit.
    std::u16string_view roubles = fixed.substr(0, fixed.size() - 3);
    while (!roubles.empty() && roubles.front() == u' ') roubles.remove_prefix(1);
    const std::u16string_view kopecks = fixed.substr(fixed.size() - 2);

    std::u16string out = IntegerInWords(roubles);
    // "21" gives "рубль", and "01" gives "копейка". IntegerInWords already ends with a space,
    // hence the two spaces before "рубль".
    out.append(u" рубл").append(kRouble.For(DeclensionKey(roubles)));
    out.append(u" ").append(kopecks).append(u" копе").append(kKopeck.For(DeclensionKey(kopecks)));
    // out is never empty here, since IntegerInWords always returns text.
    out[0] = UpperFirst(out[0]);
    return out;
}

}  // namespace sumwords
