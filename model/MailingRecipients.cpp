#include "model/MailingRecipients.h"

#include <QSet>

#include "model/GroupWalk.h"
#include "model/TABook.h"
#include "model/TMailing.h"
#include "model/TextRules.h"

namespace model {

namespace {

QSet<QString> RecipientPhones(const TMailing& M) {
    QSet<QString> set;
    set.reserve(static_cast<qsizetype>(M.Contacts.size()));
    for (const auto& c : M.Contacts)
        if (c) set.insert(c->Phon);
    return set;
}

int CountIn(const ContactList& list, const QSet<QString>& phones) {
    int n = 0;
    for (const auto& c : list)
        if (c && phones.contains(c->Phon)) ++n;
    return n;
}

// The own contacts' count, with F = 0 plus that of every group of `below` at any depth.
int CountWithGroups(const ContactList& own, const GroupList& below, const QSet<QString>& phones,
                    int F) {
    int n = CountIn(own, phones);
    if (F == 0)
        ForEachGroup(below, [&](const TGroup& g) {
            n += CountIn(g.Contacts, phones);
            return true;
        });
    return n;
}

}  // namespace

int IndexOf(const TMailing& M, const QString& N, int T) {
    if (text::Trim(N).isEmpty() || (T != 1 && T != 2)) return -1;
    for (std::size_t i = 0; i < M.Contacts.size(); ++i) {
        const TContact* c = M.Contacts[i].get();
        if (c && (T == 1 ? c->Phon : c->EMail) == N) return static_cast<int>(i);
    }
    return -1;
}

int RemoveContacts(TMailing& M, const QString& s) {
    QSet<QString> phones;
    for (const QString& l : text::SplitLines(s)) phones.insert(l.toCaseFolded());
    const std::size_t before = M.Contacts.size();
    // Same effect as deleting from the end one by one (the line list compares phones with
    // letter case ignored), in one linear pass.
    std::erase_if(M.Contacts, [&](const ContactPtr& c) {
        return c && phones.contains(c->Phon.toCaseFolded());
    });
    return static_cast<int>(before - M.Contacts.size());
}

int UpdateAfterContactEdit(TMailing& M, const QString& Old_Value, const TContact& C1,
                           const RecipientListHooks& view) {
    const QString newPhone = C1.Phon;  // C1 may be the recipient itself
    int updated = 0;
    const int i = IndexOf(M, Old_Value, 1);
    if (i >= 0) {
        const int j = IndexOf(M, newPhone, 1);
        TContact& r = *M.Contacts[static_cast<std::size_t>(i)];
        if (&r != &C1) {
            r.Phon = C1.Phon;
            r.FName = C1.FName;
            r.MName = C1.MName;
            r.LName = C1.LName;
            r.BDate = C1.BDate;
            r.EMail = C1.EMail;
            r.Info = C1.Info;
        }
        if (j != -1 && j != i) {
            // The new phone was a recipient already: that one leaves, so one remains.
            const ContactPtr gone = M.Contacts[static_cast<std::size_t>(j)];
            if (view.removeItem && gone) view.removeItem(*gone);
            M.Contacts.erase(M.Contacts.begin() + j);
        }
        updated = 1;
    }
    if (view.refreshItem) view.refreshItem(newPhone);
    return updated;
}

int getContactsCountInMailing(const TGroup& G, const TMailing& M, int F) {
    return CountWithGroups(G.Contacts, G.SubGroups, RecipientPhones(M), F);
}

int getContactsCountInMailing(const TABook& B, const TMailing& M, int F) {
    return CountWithGroups(B.Contacts, B.Groups, RecipientPhones(M), F);
}

}  // namespace model
