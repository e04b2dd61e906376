#pragma once
// Operations on a mailing's recipients, their delivery flags across the contact hierarchy,
// the sendability check and the records of sent messages. Free functions over the model
// objects; names as the operations are known in the program.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "model/TContact.h"

class TSession;
class TMailing;
class TGroup;
class TABook;
class TSMessage;

namespace messaging {

// Index of the first recipient whose phone (T = 1) or e-mail (T = 2) equals N exactly; -1 when
// none, when N is blank after trimming, or for any other T.
int IndexOf(const TMailing& M, const QString& N, int T);

// Removes every recipient whose phone is one of the lines of s; returns how many went. The
// contact objects stay alive for whoever else holds them.
int RemoveContacts(TMailing& M, const QString& s);

// What a recipient list view does for UpdateAfterContactEdit; either may be empty.
struct RecipientListHooks {
    // Delete the item that shows this recipient object.
    std::function<void(const TContact& recipient)> removeItem;
    // Refresh (TContact.UpdateInList) the first item whose contact's phone equals `phone`.
    std::function<void(const QString& phone)> refreshItem;
};

// Carries an edited contact C1, whose phone was Old_Value, into the mailing: the recipient with
// the old phone takes C1's phone, names, date, e-mail and description; if the new phone was
// another recipient already, that one leaves the mailing (and its item the list). Returns 1
// when a recipient was updated, 0 when the old phone is not in the mailing.
int UpdateAfterContactEdit(TMailing& M, const QString& Old_Value, const TContact& C1,
                           const RecipientListHooks& view = {});

// The list image of a recipient: 4 when blacklisted; for a mobile number (third character
// "9", as in +79...) 40, or 57 when Status is -1; for any other number 49, or 58.
int RecipientImage(const TContact& c);

// Status := S on every recipient with phone PN; index of the last one changed, or -1.
int SetContactStatus(TMailing& M, const QString& PN, int S);
// Subgroups first, then own contacts; the result is that of the own contacts.
int SetContactStatus(TGroup& G, const QString& PN, int S);
// Groups first, then own contacts; the result is that of the own contacts.
int SetContactStatus(TABook& B, const QString& PN, int S);
// Every address book, then every mailing; returns the number of contact objects changed.
int SetContactStatus(TSession& session, const QString& PN, int S);

// Status1 := CS on every contact whose phone is one of tmTs (letter case ignored, as the line
// list compares). Returns -1, as the program's callers expect.
int SetContactStatus1(TMailing& M, const QStringList& tmTs, int CS);
int SetContactStatus1(TGroup& G, const QStringList& tmTs, int CS);
int SetContactStatus1(TABook& B, const QStringList& tmTs, int CS);

// Number of the group's (book's) own contacts that are recipients of M, by phone; with F = 0
// the counts of every group below are added.
int getContactsCountInMailing(const TGroup& G, const TMailing& M, int F);
int getContactsCountInMailing(const TABook& B, const TMailing& M, int F);

// The text a send of the mailing carries, is measured by and records: the vendor's test text
// for an SMS mailing signed with the vendor's signature from another account
// (IsVendorTestSend), otherwise its own Text.
QString TextToSend(const TMailing& M, const QString& login);

// Whether the mailing can be sent, with the text TextToSend gives. er_msg gets the texts of
// every failing test joined with "; "; the result is the code of the last failing test, 0
// when all pass (or M is null).
int CheckSendMailingStatus(const TMailing* M, const TSession& session, QString& er_msg);

// Records a gateway send: a new TSMessage dated d (local date-time text), status s, the active
// centre's ID, the put-aside tmText/tmSign, one Contacts line per line of r; appended to
// session.SMessages. Main thread.
// textInserts, when given, are the lines' insert records (CreateTextInsertsList), one per line.
// The number of lines recorded (the send's outcome code), or -1 when d cannot be read (nothing
// is recorded then).
int Save(TSession& session, const QString& r, const QString& d, int s,
         const QStringList& textInserts = {});

// Index of the first Contacts line whose value (after the first "=") equals v; -1 if none.
int IndexOfValue(const TSMessage& message, const QString& v);

}  // namespace messaging
