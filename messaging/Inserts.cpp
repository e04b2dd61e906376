/*
 * Resolves the insert macros of a message text in three ways: directly for one contact, as a
 * per-recipient insert record that is stored with a send and later replayed, and as vendor
 * placeholders plus per-macro value lists. Every resolver walks kMacros in its order, so "%FIO" is
 * handled before "%F" can match its first two characters. InsertRecordMaker scans the text once
 * and then builds records for many contacts. CreateMesWithInsertsByIns turns such a record back
 * into the received text. TakesPart filters the recipients for the list builders.
 */
#include "messaging/Inserts.h"

#include <algorithm>

#include "messaging/ContactIndex.h"
#include "messaging/Macros.h"
#include "messaging/Segments.h"
#include "model/DateTime.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "model/TextRules.h"

namespace messaging {

// Kind numbers are those of MacroDef::kind. Nothing is trimmed here: kind 4 with LName "A", FName
// "B" and an empty MName gives "A B " with a trailing blank.
QString FieldValue(const TContact& c, int kind) {
    switch (kind) {
        case 1:
            return c.LName;
        case 2:
            return c.FName;
        case 3:
            return c.MName;
        case 4:
            return c.LName + u' ' + c.FName + u' ' + c.MName;
        case 5:
            return datetime::DateToText(c.BDate);
        default:
            return {};
    }
}

namespace {

QString Macro(const MacroDef& m) { return QString::fromUtf16(m.macro); }

}  // namespace

// A null contact, an empty phone or Status1 equal to 1 keeps the recipient out.
bool TakesPart(const TContact* c) { return c && !c->Phon.isEmpty() && c->Status1 != 1; }

bool AnyTakesPart(const ContactList& Lst) {
    return std::any_of(Lst.begin(), Lst.end(),
                       [](const ContactPtr& c) { return TakesPart(c.get()); });
}

QString CreateMesWithInserts1(const QString& Txt, const TContact* tC) {
    // Without any "%" no macro can match, so the text is returned as it is.
    if (!tC || !Txt.contains(u'%')) return Txt;
    QString t = Txt;
    // The order matters: if "%F" were replaced first, "%FIO" would become the surname followed by
    // "IO".
    for (const MacroDef& m : kMacros) t.replace(Macro(m), FieldValue(*tC, m.kind));
    return t;
}

QString CreateTextInsertsList(const QString& Txt, const TContact* contact) {
    return InsertRecordMaker(Txt).For(contact);
}

// When active_ is false every present_ flag stays false. A text holding only "%FIO" also contains
// "%F", so the record gets a "%F" piece as well.
InsertRecordMaker::InsertRecordMaker(const QString& Txt) : active_(Txt.contains(u'%')) {
    for (std::size_t k = 0; k < kMacros.size(); ++k)
        present_[k] = active_ && Txt.contains(Macro(kMacros[k]));
}

// For example, the text "Hi %I" and FName "Ann" give the record "%I~~Ann;;".
QString InsertRecordMaker::For(const TContact* contact) const {
    if (!contact || !active_) return {};
    QString record;
    for (std::size_t k = 0; k < kMacros.size(); ++k)
        if (present_[k])
            record += Macro(kMacros[k]) + QStringLiteral("~~") +
                      FieldValue(*contact, kMacros[k].kind) + QStringLiteral(";;");
    return record;
}

QString CreateTextInsertsList(const TSession& session, const QString& Txt, const QString& P) {
    // Skips the contact lookup when the text has nothing to insert.
    if (!Txt.contains(u'%')) return {};
    return CreateTextInsertsList(Txt, session.GetContactBy(u'+' + P));
}

QString CreateTextInsertsList(const ContactIndex& index, const QString& Txt, const QString& P) {
    return InsertRecordMaker(Txt).For(index, P);
}

QString InsertRecordMaker::For(const ContactIndex& index, const QString& P) const {
    if (!active_) return {};
    return For(index.GetContactBy(u'+' + P));
}

QString CreateMesWithInsertsByIns(const QString& Txt, const QString& Ins) {
    if (Ins.isEmpty()) return Txt;
    QString lines = Ins;
    lines.replace(QStringLiteral(";;"), QStringLiteral("\n"));
    // The record now reads as "macro=value" lines that SplitNameValue can take apart.
    lines.replace(QStringLiteral("~~"), QStringLiteral("="));
    // Macro -> value in record order, for the macros the text holds; the first line of a
    // macro wins (a later one would find nothing left to replace).
    QList<std::pair<QString, QString>> pieces;
    for (const QString& line : text::SplitLines(lines)) {
        text::NameValue nv = text::SplitNameValue(line);
        const QString& macro = nv.name;
        if (macro.isEmpty()) continue;  // blank line or no macro name
        // Pieces keep the kMacros order of the record, so at any position "%FIO" is tried before
        // "%F" and the longer macro wins.
        if (!Txt.contains(macro)) continue;
        bool seen = false;
        for (const auto& p : pieces) seen = seen || p.first == macro;
        if (!seen) pieces.append({macro, std::move(nv.value)});
    }
    if (pieces.isEmpty()) return Txt;
    // One pass over the text, earlier lines first at each position: a value is never searched
    // again, so a name that holds a macro, or a damaged record, cannot make the text grow
    // without end.
    QString out;
    out.reserve(Txt.size());
    for (qsizetype i = 0; i < Txt.size();) {
        bool replaced = false;
        for (const auto& [macro, value] : pieces) {
            if (QStringView(Txt).mid(i).startsWith(macro)) {
                out += value;
                i += macro.size();
                replaced = true;
                break;
            }
        }
        // No macro starts here, so one character is copied and the scan moves on by one.
        if (!replaced) out += Txt[i++];
    }
    return out;
}

QString GetMesWithInserts(const QString& Mes, const TMailing* /*M*/, const ContactList& Lst,
                          int& SMSCnt, int& SMSLth) {
    const QString trimmed = text::Trim(Mes);
    bool present[kMacros.size()];
    // Presence is tested on the untrimmed text, while replacement works on the trimmed copy.
    for (std::size_t k = 0; k < kMacros.size(); ++k) present[k] = Mes.contains(Macro(kMacros[k]));

    QStringList lines;
    lines.reserve(static_cast<qsizetype>(Lst.size()));
    // These values are left as they are when the list has no contact.
    SMSCnt = 0;
    SMSLth = 160;
    for (const auto& c : Lst) {
        if (!c) continue;
        QString t = trimmed;
        for (std::size_t k = 0; k < kMacros.size(); ++k) {
            if (!present[k]) continue;
            const MacroDef& m = kMacros[k];
            // For "%FIO" each part is trimmed first, so LName "A", FName "B" and an empty MName
            // give "A B" and not "A B ".
            const QString value =
                m.kind == 4 ? text::Trim(text::Trim(c->LName) + u' ' + text::Trim(c->FName) + u' ' +
                                         text::Trim(c->MName))
                            : text::Trim(FieldValue(*c, m.kind));
            // The text is trimmed again after each macro, so a macro at an edge that resolves to
            // "" leaves no stray blank.
            t = text::Trim(t.replace(Macro(m), value));
        }
        QString phone = c->Phon;
        phone.remove(u'+');
        const SegmentCount s = SegmentRule(t);
        SMSCnt += s.count;
        SMSLth = s.size;
        lines << phone + u'=' + t;
    }
    return text::JoinLines(lines);
}

QString GetContactsFieldList(const ContactList& Lst, int Kind) {
    static const char16_t* const kPrefix[] = {u"",       u"/_F_/=",   u"/_I_/=",
                                              u"/_O_/=", u"/_FIO_/=", u"/_D_/="};
    // A Kind outside 0 to 5 has no prefix and gives "".
    if (Kind < 0 || Kind > 5) return {};
    QString out = QString::fromUtf16(kPrefix[Kind]);
    out.reserve(static_cast<qsizetype>(Lst.size()) * (Kind == 0 || Kind == 4 ? 13 : 10));
    // Values are appended piece by piece: this runs for every recipient of a send.
    for (const auto& c : Lst) {
        if (!TakesPart(c.get())) continue;
        switch (Kind) {
            case 0:
                // Only a leading "+" is dropped; any other "+" stays in the phone.
                out += QStringView(c->Phon).mid(c->Phon.startsWith(u'+') ? 1 : 0);
                break;
            case 4:
                out += c->LName + u' ' + c->FName + u' ' + c->MName;
                break;
            default:
                out += FieldValue(*c, Kind);
                break;
        }
        // Every value, including the last, ends with ";". For example, two contacts with Kind 1
        // give "/_F_/=A;B;".
        out += u';';
    }
    return out;
}

VendorText VendorTextAndInserts(const QString& Text, const ContactList& recipients) {
    VendorText r;
    QString t = Text;
    for (const MacroDef& m : kMacros) {
        const QString macro = Macro(m);
        // Once "%FIO" has become "/_FIO_/", the text no longer holds "%F". So "Hi %FIO" yields one
        // section and the text "Hi /_FIO_/".
        if (!t.contains(macro)) continue;
        r.txt_inserts += GetContactsFieldList(recipients, m.kind) + u'~';
        t.replace(macro, QString::fromUtf16(m.placeholder));
    }
    // Any "%" left over that is not part of a macro is sent as "++". For example, "50%" becomes
    // "50++".
    t.replace(QStringLiteral("%"), QStringLiteral("++"));
    r.txt = text::Trim(t);
    return r;
}

}  // namespace messaging
