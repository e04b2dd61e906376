#pragma once
// A mailing's recipients as the contacts side changes and counts them: looking a recipient
// up, removing deleted phones, carrying an edited contact into the mailing, and how many of a
// book's or group's contacts are recipients. Free functions over the model objects; names as
// the operations are known in the program. Main thread (they change or read the live session).
#include <QString>

#include <functional>

#include "model/TContact.h"

class TMailing;
class TGroup;
class TABook;

namespace model {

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

// Number of the group's (book's) own contacts that are recipients of M, by phone; with F = 0
// the counts of every group below are added.
int getContactsCountInMailing(const TGroup& G, const TMailing& M, int F);
int getContactsCountInMailing(const TABook& B, const TMailing& M, int F);

}  // namespace model
