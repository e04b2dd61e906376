/*
 * Turns the contact dialogs' input into values and session changes: field filters and colours,
 * proposed names, and create or edit steps that either refuse with a message or write the object.
 * Each save step trims the name, checks for a duplicate in the right list and only then mutates,
 * so a refusal leaves the session as it was. A refusal carries a "colour=text" message, a picture
 * number and whether the focus goes back to the name field. A successful contact edit also spreads
 * the new data to the contact's other copies and to the mailings.
 */
#include "contacts/EditForms.h"

#include <algorithm>

#include "model/Blacklist.h"
#include "model/GroupWalk.h"
#include "model/MailingRecipients.h"
#include "model/TSession.h"
#include "model/TextRules.h"

namespace contacts {

QString PhoneDigits(const QString& text) {
    // Only the first 10 characters after trimming are scanned, so "+7 912 345 67 89" becomes "+7
    // 912 345", which gives "7912345".
    const QString head = text::Trim(text).left(10);
    QString digits;
    digits.reserve(head.size());
    for (QChar ch : head)
        if (ch >= u'0' && ch <= u'9') digits += ch;
    return digits;
}

PhoneLook PhoneLookOf(const QString& digits) {
    // Exactly 10 digits counts as complete; PhoneDigits never returns more than 10, so a shorter
    // string is the only Incomplete case it produces.
    if (digits.size() != 10) return PhoneLook::Incomplete;
    return digits.front() == u'9' ? PhoneLook::Mobile : PhoneLook::Landline;
}

int PhoneColor(PhoneLook look) {
    switch (look) {
        case PhoneLook::Mobile:
            return kColorFilled;
        case PhoneLook::Landline:
            return kColorLandline;
        case PhoneLook::Incomplete:
            break;
    }
    // Incomplete, and any value outside the enum, falls through to red.
    return kColorRequired;
}

QString WithoutPercent(const QString& text) {
    QString s = text;
    s.remove(u'%');
    return s;
}

QString EmailCharacters(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // Only ASCII letters and digits pass, so Cyrillic letters and spaces are dropped: "ivan
        // petrov@mail" becomes "ivanpetrov@mail".
        if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
            u == u'-' || u == u'.' || u == u'@' || u == u'_')
            s += ch;
    }
    return s;
}

QString ProposedBookName(const TSession& session) {
    // The "c" of "адреcная" is a Latin letter in the proposed name; users have books named so.
    return QStringLiteral("Новая адреcная книга ") + QString::number(session.ABooks.size());
}

// When `group` is given its subgroup count wins, even if `book` is set too; with neither, the name
// ends in 0.
QString ProposedGroupName(const TABook* book, const TGroup* group) {
    std::size_t n = 0;
    if (group)
        n = group->SubGroups.size();
    else if (book)
        n = book->Groups.size();
    return QStringLiteral("Новая группа ") + QString::number(n);
}

QString NumberFieldOf(const QString& phon) {
    // "+79123456789" and "79123456789" both give "9123456789"; after a '+' the next character is
    // dropped whatever it is.
    if (phon.startsWith(u'+')) return phon.mid(2);
    if (phon.startsWith(u'7')) return phon.mid(1);
    return phon;
}

QString PhoneOfNumberField(const QString& field) {
    return QStringLiteral("+7") + text::Trim(field);
}

namespace {

SaveOutcome Refused(const QString& message, int picture = 0, bool focusName = false) {
    SaveOutcome r;
    r.message = message;
    r.picture = picture;
    r.focusName = focusName;
    return r;
}

SaveOutcome Saved() {
    SaveOutcome r;
    r.saved = true;
    return r;
}

// The number before "=" is the colour part of the "colour=text" line the dialog shows.
const QString kNoBookName = QStringLiteral("0=Необходимо задать имя адресной книги");
const QString kBookExists = QStringLiteral("0=Адресная книга с таким именем уже существует");
const QString kNoGroupName = QStringLiteral("0=Необходимо задать имя группы");
const QString kGroupExists = QStringLiteral("255=Группа с таким именем уже существует");
const QString kShortNumber = QStringLiteral("0=Номер телефона должен быть не короче 11 цифр");
const QString kNumberExists = QStringLiteral("0=Контакт с таким номером телефона уже существует");

// `except` lets an edited group keep its own name; null entries are skipped and names are compared
// case-sensitively.
int IndexOfGroup(const GroupList& list, const QString& name, const TGroup* except) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i].get() != except && list[i]->Name == name) return static_cast<int>(i);
    return -1;
}

int IndexOfPhon(const ContactList& list, const QString& phon) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->Phon == phon) return static_cast<int>(i);
    return -1;
}

}  // namespace

SaveOutcome CreateBook(TSession& session, std::unique_ptr<TABook>& A1, const QString& name,
                       const QString& info) {
    const QString n = text::Trim(name);
    // An empty name is refused before the duplicate check, and the focus goes back to the name
    // field.
    if (n.isEmpty()) return Refused(kNoBookName, 0, true);
    if (session.IndexOfName(n, 1) >= 0) return Refused(kBookExists);
    A1->Name = n;
    A1->Info = text::Trim(info);
    // A1 is moved into ABooks, so the caller's pointer is null after a save; after a refusal the
    // caller still owns the book.
    session.ABooks.push_back(std::move(A1));
    return Saved();
}

SaveOutcome EditBook(TSession& session, TABook& A1, int tag, const QString& name,
                     const QString& info) {
    const QString n = text::Trim(name);
    if (n.isEmpty()) return Refused(kNoBookName, 0, true);
    const int at = session.IndexOfName(n, 1);
    // A match at `tag` is the book itself, so an edit that keeps the name or only changes the
    // description succeeds.
    if (at >= 0 && at != tag) return Refused(kBookExists);
    A1.Name = n;
    A1.Info = text::Trim(info);
    return Saved();
}

SaveOutcome CreateGroup(TABook* A1, TGroup* G1, std::unique_ptr<TGroup>& G2, const QString& name,
                        const QString& info) {
    const QString n = text::Trim(name);
    if (n.isEmpty()) return Refused(kNoGroupName, 0, true);
    // G1 takes precedence over A1; with neither set, the step refuses with the missing-name
    // message.
    GroupList* parent = G1 ? &G1->SubGroups : A1 ? &A1->Groups : nullptr;
    if (!parent) return Refused(kNoGroupName, 0, true);
    if (IndexOfGroup(*parent, n, nullptr) >= 0) return Refused(kGroupExists, 2);
    G2->Name = n;
    G2->Info = text::Trim(info);
    parent->push_back(std::move(G2));
    return Saved();
}

SaveOutcome EditGroup(GroupList& siblings, TGroup& G2, const QString& name, const QString& info) {
    const QString n = text::Trim(name);
    if (n.isEmpty()) return Refused(kNoGroupName, 0, true);
    if (IndexOfGroup(siblings, n, &G2) >= 0) return Refused(kGroupExists, 2);
    G2.Name = n;
    G2.Info = text::Trim(info);
    return Saved();
}

GroupList* ParentListOf(TSession& session, const TGroup& group) {
    auto holds = [&](const GroupList& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& g) { return g.get() == &group; });
    };
    GroupList* found = nullptr;
    for (const auto& book : session.ABooks) {
        if (!book) continue;
        // Top-level groups are checked directly; deeper levels are checked through each group's
        // SubGroups during the walk, and the callback returns false once the list is found.
        if (holds(book->Groups)) return &book->Groups;
        model::ForEachGroup(book->Groups, [&](TGroup& g) {
            if (holds(g.SubGroups)) found = &g.SubGroups;
            return !found;
        });
        if (found) return found;
    }
    return nullptr;
}

ContactList* OwnerList(TABook* A1, TGroup* G1) {
    if (A1) return &A1->Contacts;
    if (G1) return &G1->Contacts;
    return nullptr;
}

SaveOutcome CreateContact(TSession& session, ContactList& owner, const ContactPtr& C1,
                          const ContactFields& f) {
    // The length is checked on the raw field before trimming, so 10 characters that include spaces
    // still pass.
    if (f.number.size() < 10) return Refused(kShortNumber, 0, true);
    const QString phon = PhoneOfNumberField(f.number);
    // Duplicates are checked only within the owner, so another book may hold the same phone.
    if (IndexOfPhon(owner, phon) >= 0) return Refused(kNumberExists);
    C1->Phon = phon;
    C1->Info = text::Trim(f.info);
    C1->FName = text::Trim(f.fname);
    C1->MName = text::Trim(f.mname);
    C1->LName = text::Trim(f.lname);
    C1->BDate = f.bdate;
    C1->EMail = text::Trim(f.email);
    // Status1 is only set here, never cleared.
    if (blacklist::IsBlacklistedAnywhere(session, phon)) C1->Status1 = 1;
    owner.push_back(C1);
    return Saved();
}

SaveOutcome EditContact(TSession& session, ContactList& owner, int tag, TContact& C1,
                        const ContactFields& f, QString* oldPhon) {
    if (f.number.size() < 10) return Refused(kShortNumber, 0, true);
    const QString phon = PhoneOfNumberField(f.number);
    // Skips position `tag`, the contact's own entry, so keeping the same number is allowed.
    for (std::size_t i = 0; i < owner.size(); ++i)
        if (owner[i] && owner[i]->Phon == phon && static_cast<int>(i) != tag)
            return Refused(kNumberExists);
    // The old phone is kept before it is overwritten, because the mailings find their recipients
    // by it.
    const QString before = C1.Phon;
    if (oldPhon) *oldPhon = before;
    // Keeping the same number never sets the blacklist flag, even if that number is blacklisted
    // elsewhere.
    const bool newNumberBlacklisted =
        phon != before && blacklist::IsBlacklistedAnywhere(session, phon);
    C1.Phon = phon;
    C1.Info = text::Trim(f.info);
    // Unlike CreateContact, the names are stored untrimmed.
    C1.FName = f.fname;
    C1.MName = f.mname;
    C1.LName = f.lname;
    C1.BDate = f.bdate;
    C1.EMail = text::Trim(f.email);
    if (newNumberBlacklisted) C1.Status1 = 1;
    // The other copies are updated first, then each mailing is told with the phone the contact had
    // before.
    session.UpdateContactsByCascade(C1);
    for (const auto& m : session.Mailings)
        if (m) model::UpdateAfterContactEdit(*m, before, C1);
    return Saved();
}

}  // namespace contacts
