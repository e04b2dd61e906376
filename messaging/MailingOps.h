#pragma once
// Operations on a mailing's recipients, their delivery flags across the contact hierarchy,
// the sendability check and the records of sent messages. Free functions over the model
// objects; names as the operations are known in the program. What the contacts side does to
// recipients (look-up, removal, edits, counts) is model/MailingRecipients.h.
#include <QString>
#include <QStringList>

#include <memory>

#include "model/TContact.h"

class TSession;
class TMailing;
class TGroup;
class TABook;
class TSMessage;

namespace messaging {

// Status := S on every recipient with phone PN; index of the last one changed, or -1.
int SetContactStatus(TMailing& M, const QString& PN, int S);
// Subgroups first, then own contacts; the result is that of the own contacts.
int SetContactStatus(TGroup& G, const QString& PN, int S);
// Groups first, then own contacts; the result is that of the own contacts.
int SetContactStatus(TABook& B, const QString& PN, int S);
// Every address book, then every mailing; returns the number of contact objects changed.
int SetContactStatus(TSession& session, const QString& PN, int S);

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
