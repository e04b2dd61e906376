#include "messaging/Segments.h"

#include "messaging/Macros.h"
#include "model/DateTime.h"
#include "model/TMailing.h"
#include "model/TextRules.h"

namespace messaging {

namespace {

bool IsRussianLetter(char16_t c) {
    return (c >= u'\u0410' && c <= u'\u044F') || c == u'\u0401' || c == u'\u0451';
}

// The length a recipient's field of `kind` would take in the text; -1 when the recipient does
// not take part for that kind (empty field; for %FIO an empty first name). Kinds 1 to 4.
qsizetype FieldWidth(const TContact& c, int kind) {
    switch (kind) {
        case 1:
            return c.LName.isEmpty() ? -1 : c.LName.size();
        case 2:
            return c.FName.isEmpty() ? -1 : c.FName.size();
        case 3:
            return c.MName.isEmpty() ? -1 : c.MName.size();
        case 4:
            return c.FName.isEmpty() ? -1
                                     : c.FName.size() + 1 + c.MName.size() + 1 + c.LName.size();
        default:
            return -1;
    }
}

}  // namespace

bool HasRussianLetter(QStringView t) {
    for (QChar c : t)
        if (IsRussianLetter(c.unicode())) return true;
    return false;
}

SegmentCount SegmentRule(QStringView t) {
    SegmentCount r;
    const int length = static_cast<int>(t.size());
    r.size = HasRussianLetter(t) ? 70 : 160;
    if (length > r.size) r.size = r.size == 70 ? 67 : 153;
    r.count = length / r.size + (length % r.size > 0 ? 1 : 0);
    return r;
}

QString GetInsertWidth(int Kind, const TMailing* M) {
    if (!M || Kind < 1 || Kind > 5) return {};
    qsizetype widest = 0;
    if (Kind == 5) {
        // Every date of the years 1..9999 is written with ten characters; only dates outside
        // them need their text.
        static const TDateTime kFirst = datetime::EncodeDate(1, 1, 2);
        static const TDateTime kLast = datetime::EncodeDate(9999, 12, 30);
        for (const auto& c : M->Contacts) {
            if (!c) continue;
            const qsizetype w =
                c->BDate >= kFirst && c->BDate < kLast ? 10 : datetime::DateToText(c->BDate).size();
            widest = std::max(widest, w);
        }
    } else {
        for (const auto& c : M->Contacts)
            if (c) widest = std::max(widest, FieldWidth(*c, Kind));
    }
    return QString(widest, QChar(u'\u0445'));
}

int CalculateMesLength(const QString& Mes, const TMailing* M, int& SMSCnt, int& SMSLth) {
    QString t = text::Trim(Mes);
    for (const MacroDef& m : kMacros) {
        const QString macro = QString::fromUtf16(m.macro);
        if (!t.contains(macro)) continue;
        t.replace(macro, GetInsertWidth(m.kind, M));
        t = text::Trim(t);
    }
    const SegmentCount s = SegmentRule(t);
    SMSCnt = s.count;
    SMSLth = s.size;
    return static_cast<int>(t.size());
}

int CalculateMesLength2(const QString& Mes) {
    QString t = Mes;
    for (const MacroDef& m : kMacros) t.replace(QString::fromUtf16(m.macro), QStringLiteral("\n"));
    t.replace(QStringLiteral("  "), QString());  // one left-to-right pass
    t.remove(u'\n');
    return SegmentRule(t).count;
}

}  // namespace messaging
