#pragma once
// The changes the mailings section and its dialogs make to the mailings and the message
// templates: saving and deleting a mailing, taking one recipient out, adding or removing
// recipients picked from the books, saving and deleting a template.
// Main thread (changes the live session).
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

#include "model/TContact.h"

class TMailing;
class TSession;
class TTemplate;

namespace messaging {

// The mailing dialog's "Готово": M1 takes the trimmed name and, when `email` is chosen, the
// account's e-mail address as its sender ("не задан" when the account has none). A new mailing
// (`created`, made by the dialog; M1 is it) then joins the end of Mailings.
void SaveMailing(TSession& session, TMailing& M1, std::unique_ptr<TMailing> created,
                 const QString& name, bool email);

// Takes the mailing out of the session's Mailings and hands it over; null (nothing changes)
// when the session does not hold it. The object lives on while the caller holds it, so views
// still showing it can let go of it first.
std::unique_ptr<TMailing> TakeMailing(TSession& session, const TMailing* mailing);

// This recipient object leaves the mailing, wherever it stands; others with the same phone
// stay. The object itself lives on for whoever else holds it. False when it is not there.
bool RemoveRecipient(TMailing& mailing, const TContact* recipient);

// How picked contacts change the recipients.
enum class RecipientToggle { Add, Remove, Invert };

// For each phone of `picked` (the first contact object with it counts): a phone among the
// recipients leaves, with every recipient holding it, unless `how` is Add; a phone that is
// not joins as that contact object, at the end, unless `how` is Remove. `phones` holds the
// recipients' phones and is kept in step. Returns true when the recipients changed.
bool ToggleRecipients(TMailing& mailing, QSet<QString>& phones,
                      const std::vector<ContactPtr>& picked, RecipientToggle how);

// The template dialog's "Готово" with a name that is not blank: T1, or a new template at the
// end of Templates when T1 is null, takes the trimmed name and text. Returns the template.
TTemplate* SaveTemplate(TSession& session, TTemplate* T1, const QString& name, const QString& text);

// Deletes the template at `row` of Templates. False (nothing changes) when there is none.
bool DeleteTemplate(TSession& session, int row);

}  // namespace messaging
