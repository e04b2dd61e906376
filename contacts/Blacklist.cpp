#include "contacts/Blacklist.h"

#include "model/TSession.h"

namespace contacts {

namespace {

struct Marker {
    const QSet<QString>& on;
    const QSet<QString>& off;
    int changed = 0;

    void Mark(const ContactList& list) {
        for (const auto& c : list) {
            if (!c) continue;
            int flag = c->Status1;
            if (on.contains(c->Phon))
                flag = 1;
            else if (off.contains(c->Phon))
                flag = 0;
            if (flag != c->Status1) {
                c->Status1 = flag;
                ++changed;
            }
        }
    }

    void Mark(const GroupList& groups) {
        for (const auto& g : groups) {
            if (!g) continue;
            Mark(g->SubGroups);
            Mark(g->Contacts);
        }
    }
};

}  // namespace

int SetBlacklisted(TSession& session, const QSet<QString>& on, const QSet<QString>& off) {
    Marker m{on, off};
    for (const auto& book : session.ABooks) {
        if (!book) continue;
        m.Mark(book->Groups);
        m.Mark(book->Contacts);
    }
    for (const auto& mailing : session.Mailings)
        if (mailing) m.Mark(mailing->Contacts);
    return m.changed;
}

int SetBlacklisted(TSession& session, const QString& phon, bool on) {
    const QSet<QString> one{phon};
    const QSet<QString> none;
    return on ? SetBlacklisted(session, one, none) : SetBlacklisted(session, none, one);
}

QString BlacklistCaption(const QString& applicationTitle) {
    return QStringLiteral(" ") + applicationTitle + QStringLiteral(" :: Черный список");
}

QString BlacklistCounter(int rows, int checked) {
    return QStringLiteral(" Контакты [%1/%2]: ").arg(rows).arg(checked);
}

}  // namespace contacts
