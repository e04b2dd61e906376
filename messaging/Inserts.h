#pragma once
// Personal inserts: resolving the macros "%FIO", "%F", "%I", "%O", "%D" of a message text
// locally, on the vendor service (placeholders and value lists) and from the insert record
// kept with each sent message. Pure functions; no state.
#include <QString>

#include "model/TContact.h"

class TSession;
class TMailing;

namespace messaging {

class ContactIndex;

// The text for one contact: every "%FIO" by LName FName MName, then "%F", "%I", "%O", "%D".
// Nothing is trimmed. Without a contact or without "%" the text comes back unchanged.
QString CreateMesWithInserts1(const QString& Txt, const TContact* tC);

// The insert record of one recipient: for each macro of Txt (in resolution order) a piece
// "%M~~" + value + ";;". Empty when Txt has no "%" or when there is no contact.
QString CreateTextInsertsList(const QString& Txt, const TContact* contact);
// The same for the recipient whose phone without its leading "+" is P, looked up with
// TSession::GetContactBy ("+" + P).
QString CreateTextInsertsList(const TSession& session, const QString& Txt, const QString& P);
// The same through a prebuilt index, for recording many recipients of one answer.
QString CreateTextInsertsList(const ContactIndex& index, const QString& Txt, const QString& P);

// CreateTextInsertsList for many recipients of one text: the macros of the text are found
// once. For recording every line of a large send answer.
class InsertRecordMaker {
public:
    explicit InsertRecordMaker(const QString& Txt);
    QString For(const TContact* contact) const;
    QString For(const ContactIndex& index, const QString& P) const;

private:
    bool active_;  // the text holds a "%"
    bool present_[5] = {};
};

// The text as one recipient received it, from his insert record (";;" ends a piece, "~~"
// separates macro and value). An empty record gives the text unchanged.
QString CreateMesWithInsertsByIns(const QString& Txt, const QString& Ins);

// Per-recipient texts for a gateway, which cannot resolve inserts itself: one line per contact
// of Lst, phone without "+", "=", the resolved and trimmed text; every line followed by CR LF.
// SMSCnt gets the total segments of all lines, SMSLth the segment size of the last line (160
// with no contact). M is not used.
QString GetMesWithInserts(const QString& Mes, const TMailing* M, const ContactList& Lst,
                          int& SMSCnt, int& SMSLth);

// Whether a send reaches this recipient: he has a phone and is not blacklisted.
bool TakesPart(const TContact* c);
// Whether any recipient of the list is one a send reaches.
bool AnyTakesPart(const ContactList& Lst);

// The phone list (Kind 0: phones without a leading "+") or one section of the server insert
// list (Kinds 1 %F, 2 %I, 3 %O, 4 %FIO, 5 %D, with its "/_X_/=" prefix): one value and ";" per
// contact that has a phone and is not blacklisted, in list order.
QString GetContactsFieldList(const ContactList& Lst, int Kind);

// The `txt` and `txt_inserts` of a vendor send request for a stored mailing text and the
// recipients of the request.
struct VendorText {
    QString txt;          // macros as placeholders, other "%" as "++", trimmed
    QString txt_inserts;  // one section + "~" per macro present; empty without macros
};
VendorText VendorTextAndInserts(const QString& Text, const ContactList& recipients);

}  // namespace messaging
