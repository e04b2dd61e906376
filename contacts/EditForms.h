#pragma once
// The rules of the address book, group and contact editing dialogs, as values: what the
// fields let through, the names proposed for new objects, the duplicate checks and the save
// step that writes the object into the session. The dialogs (contacts/forms/TAABForm,
// TAGForm, TACForm) show and colour fields and put up the messages these return.
// Main thread (the save steps change the live session).
#include <QString>

#include <memory>

#include "model/DateTime.h"
#include "model/TGroup.h"
#include "model/TMailing.h"

class TABook;
class TSession;

namespace contacts {

// --- field filters ---

// The number field: the digits among the first 10 characters of the trimmed text.
QString PhoneDigits(const QString& text);
// The length indicator beside the number field: the whole number's length with the prefix 7.
inline int PhoneIndicator(const QString& digits) { return static_cast<int>(digits.size()) + 1; }
// How the number field looks: fewer or more than 10 digits red, 10 starting with 9 (a mobile
// number) green, any other 10 orange.
enum class PhoneLook { Incomplete, Mobile, Landline };
PhoneLook PhoneLookOf(const QString& digits);
// $00BBGGRR colours of the field states.
inline constexpr int kColorFilled = 0x008000;      // green
inline constexpr int kColorEmpty = 0x800000;       // navy
inline constexpr int kColorRequired = 0x0000FF;    // red
inline constexpr int kColorLandline = 0x004080FF;  // orange
int PhoneColor(PhoneLook look);
// Name fields and the description: every "%" removed (it starts an insert in message texts).
QString WithoutPercent(const QString& text);
// The e-mail field: only "-", ".", "@", "_", digits and Latin letters remain.
QString EmailCharacters(const QString& text);

// --- proposals and shown values ---

// "Новая адреcная книга " + the number of books the session holds.
QString ProposedBookName(const TSession& session);
// "Новая группа " + the number of groups the parent holds (subgroups of `group` when given,
// else the groups of `book`).
QString ProposedGroupName(const TABook* book, const TGroup* group);
// The number field of a stored phone: without its leading "+7" (when it starts with "+") or
// its leading "7", otherwise the whole phone.
QString NumberFieldOf(const QString& phon);
// The stored phone of a number field: "+7" + the trimmed field.
QString PhoneOfNumberField(const QString& field);

// --- save steps ---

// What a save step answered. Refused: `message` is the box text ("colour=text" lines) with
// picture `picture`; `focusName` tells the dialog to put the focus back on the name (number)
// field. The dialog stays open after a refusal.
struct SaveOutcome {
    bool saved = false;
    QString message;
    int picture = 0;
    bool focusName = false;
};

// Address book dialog. Create: A1 (made by the dialog) joins ABooks when no book has the
// trimmed name. Edit: A1, at position `tag` in ABooks, takes the name when no other book has
// it (its own name is accepted).
SaveOutcome CreateBook(TSession& session, std::unique_ptr<TABook>& A1, const QString& name,
                       const QString& info);
SaveOutcome EditBook(TSession& session, TABook& A1, int tag, const QString& name,
                     const QString& info);

// Group dialog. Names are unique among one parent's groups, compared exactly. Create: G2
// joins the subgroups of `G1` when given, else the groups of `A1`. Edit: G2 takes the name
// unless a sibling (another group of its parent list `siblings`) has it.
SaveOutcome CreateGroup(TABook* A1, TGroup* G1, std::unique_ptr<TGroup>& G2, const QString& name,
                        const QString& info);
SaveOutcome EditGroup(GroupList& siblings, TGroup& G2, const QString& name, const QString& info);
// The list that holds `group` (a book's Groups or a group's SubGroups), or null.
GroupList* ParentListOf(TSession& session, const TGroup& group);

// The contact dialog's fields as typed.
struct ContactFields {
    QString number;  // the number field, without the prefix
    QString fname;
    QString mname;
    QString lname;
    QString email;
    QString info;
    TDateTime bdate = 0;
};

// The contacts the new or edited contact belongs to: the own list of `A1` or `G1`.
ContactList* OwnerList(TABook* A1, TGroup* G1);

// Contact dialog, create: the phone must have 10 characters in the number field and must not
// be in the owner's own contacts; C1 takes the trimmed fields and joins the owner's list. It
// starts blacklisted (Status1 = 1) when its phone is blacklisted anywhere in the session.
SaveOutcome CreateContact(TSession& session, ContactList& owner, const ContactPtr& C1,
                          const ContactFields& f);
// Contact dialog, edit: the contact at position `tag` of the owner's list may keep its number;
// the names are taken as typed. On success every other copy of the contact takes the edited
// data (UpdateContactsByCascade) and every mailing is told of the change with the number the
// contact had before (`oldPhon` gets it); the dialog then tells the pages (recipient lists
// refresh from the mailings-changed event).
// A new number that is blacklisted elsewhere makes the contact blacklisted.
SaveOutcome EditContact(TSession& session, ContactList& owner, int tag, TContact& C1,
                        const ContactFields& f, QString* oldPhon = nullptr);

}  // namespace contacts
