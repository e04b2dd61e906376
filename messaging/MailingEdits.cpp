/*
 * Applies the edits of the mailing and template dialogs to the live session. The session's
 * Mailings and Templates vectors own their objects through unique_ptr, and these functions either
 * add to those vectors or move objects out of them. Recipient changes work on a mailing's Contacts
 * vector of ContactPtr, and ToggleRecipients keeps a caller-held set of phones in step with it.
 */
#include "messaging/MailingEdits.h"

#include <algorithm>

#include "model/TMailing.h"
#include "model/TSession.h"
#include "model/TTemplate.h"
#include "model/TextRules.h"

namespace messaging {

void SaveMailing(TSession& session, TMailing& M1, std::unique_ptr<TMailing> created,
                 const QString& name, bool email) {
    M1.Name = text::Trim(name);
    if (email)
        M1.SEMail =
            text::Trim(session.EMail).isEmpty() ? QStringLiteral("не задан") : session.EMail;
    // M1 is the object `created` owns, so M1 stays valid after the pointer moves into the vector.
    if (created) session.Mailings.push_back(std::move(created));
}

std::unique_ptr<TMailing> TakeMailing(TSession& session, const TMailing* mailing) {
    auto& list = session.Mailings;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [mailing](const auto& m) { return m && m.get() == mailing; });
    if (it == list.end()) return nullptr;
    // The pointer is moved out before the erase, so the erase destroys only an empty slot.
    std::unique_ptr<TMailing> taken = std::move(*it);
    list.erase(it);
    return taken;
}

bool RemoveRecipient(TMailing& mailing, const TContact* recipient) {
    auto& list = mailing.Contacts;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [recipient](const ContactPtr& c) { return c.get() == recipient; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool ToggleRecipients(TMailing& mailing, QSet<QString>& phones,
                      const std::vector<ContactPtr>& picked, RecipientToggle how) {
    QSet<QString> seen;
    QSet<QString> leave;
    std::vector<ContactPtr> join;
    seen.reserve(static_cast<qsizetype>(picked.size()));
    for (const ContactPtr& c : picked) {
        // Null contacts are skipped, and a phone repeated within `picked` counts only for its
        // first contact.
        if (!c || seen.contains(c->Phon)) continue;
        seen.insert(c->Phon);
        const bool in = phones.contains(c->Phon);
        if (in && how != RecipientToggle::Add)
            leave.insert(c->Phon);
        else if (!in && how != RecipientToggle::Remove)
            join.push_back(c);
    }
    if (leave.isEmpty() && join.empty()) return false;
    if (!leave.isEmpty()) {
        // Every recipient holding a leaving phone is removed, not only the picked object.
        std::erase_if(mailing.Contacts,
                      [&](const ContactPtr& c) { return c && leave.contains(c->Phon); });
        phones.subtract(leave);
    }
    for (const ContactPtr& c : join) {
        mailing.Contacts.push_back(c);
        phones.insert(c->Phon);
    }
    return true;
}

TTemplate* SaveTemplate(TSession& session, TTemplate* T1, const QString& name,
                        const QString& text) {
    if (!T1) {
        // A null T1 becomes a new template owned by the session; the returned pointer points into
        // Templates.
        session.Templates.push_back(std::make_unique<TTemplate>());
        T1 = session.Templates.back().get();
    }
    T1->Name = text::Trim(name);
    T1->Text = text::Trim(text);
    return T1;
}

bool DeleteTemplate(TSession& session, int row) {
    auto& list = session.Templates;
    // An out-of-range row changes nothing.
    if (row < 0 || row >= static_cast<int>(list.size())) return false;
    list.erase(list.begin() + row);
    return true;
}

}  // namespace messaging
