// Searching, counting and keeping in step the contact hierarchy: session -> address books ->
// groups -> subgroups of any depth, each level holding its own contacts.
//
// Every walk below a book or group is pre-order (own contacts first, then each group in order
// with everything below it) and uses an explicit stack, so a deeply nested hierarchy read from
// a file cannot exhaust the call stack. Empty (null) entries in a list are skipped.
#include <QSet>

#include <utility>

#include "model/GroupWalk.h"
#include "model/TSession.h"
#include "model/TextRules.h"

namespace {

using model::ForEachGroup;

template <class List, class Key>
int IndexBy(const List& list, const QString& N, Key key) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && key(*list[i]) == N) return static_cast<int>(i);
    return -1;
}

int IndexByPhon(const ContactList& list, const QString& N) {
    return IndexBy(list, N, [](const TContact& c) -> const QString& { return c.Phon; });
}

template <class Owner>
int IndexByName(const OwnedList<Owner>& list, const QString& N) {
    return IndexBy(list, N, [](const Owner& o) -> const QString& { return o.Name; });
}

TContact* FindIn(const ContactList& list, const QString& N) {
    const int i = IndexByPhon(list, N);
    return i < 0 ? nullptr : list[static_cast<std::size_t>(i)].get();
}

TContact* FindBelow(const ContactList& own, const GroupList& groups, const QString& N) {
    if (TContact* c = FindIn(own, N)) return c;
    TContact* found = nullptr;
    ForEachGroup(groups, [&](const TGroup& g) {
        found = FindIn(g.Contacts, N);
        return found == nullptr;
    });
    return found;
}

int CountBelow(const ContactList& own, const GroupList& groups) {
    auto count = [](const ContactList& l) {
        int n = 0;
        for (const auto& c : l) n += c ? 1 : 0;
        return n;
    };
    int total = count(own);
    ForEachGroup(groups, [&](const TGroup& g) {
        total += count(g.Contacts);
        return true;
    });
    return total;
}

int CountSelected(const ContactList& list) {
    int n = 0;
    for (const auto& c : list) n += (c && c->Field_1) ? 1 : 0;
    return n;
}

int SelectedBelow(const ContactList& own, const GroupList& groups, int& c) {
    c = CountSelected(own);
    int total = c;
    ForEachGroup(groups, [&](const TGroup& g) {
        total += CountSelected(g.Contacts);
        return true;
    });
    return total;
}

void CopyIntoFirst(const ContactList& list, const TContact& C) {
    for (const auto& c : list) {
        if (c && c->Phon == C.Phon) {
            c->CopyDataFrom(C);
            return;
        }
    }
}

void CascadeBelow(const ContactList& own, const GroupList& groups, const TContact& C) {
    CopyIntoFirst(own, C);
    ForEachGroup(groups, [&](const TGroup& g) {
        CopyIntoFirst(g.Contacts, C);
        return true;
    });
}

// The merged phone list of getContactList. Each level works on the text of the list the level
// above handed down, so a line is what remains after the text is split again at line breaks;
// a phone holding a line break becomes several lines once it crosses into or out of a group.
// Merging with a set of case-folded lines gives the same list in linear time.
class PhoneListMerge {
public:
    PhoneListMerge(const QString& s, int phones) : lines_(text::SplitLines(s)) {
        seen_.reserve(lines_.size() + phones);
        lines_.reserve(lines_.size() + phones);
        for (const QString& l : lines_) seen_.insert(Folded(l));
        settled_ = lines_.size();
    }

    void AddPhonesOf(const ContactList& list) {
        for (const auto& c : list) {
            if (!c) continue;
            QString key = Folded(c->Phon);
            if (seen_.contains(key)) continue;
            seen_.insert(std::move(key));
            lines_.append(c->Phon);
        }
    }

    // The list passes into or out of a group as text: lines added since the last crossing
    // that hold a line break are split into the lines that text reads back as.
    void CrossLevel() {
        for (qsizetype i = settled_; i < lines_.size(); ++i) {
            const QString line = lines_[i];
            if (!line.contains(u'\r') && !line.contains(u'\n')) continue;
            seen_.remove(Folded(line));
            const QStringList parts = text::SplitLines(line + QString::fromUtf16(text::kCrLf));
            lines_.removeAt(i);
            for (qsizetype k = 0; k < parts.size(); ++k) {
                lines_.insert(i + k, parts[k]);
                seen_.insert(Folded(parts[k]));
            }
            i += parts.size() - 1;
        }
        settled_ = lines_.size();
    }

    QString Text() const { return text::JoinLines(lines_); }

private:
    // Phones are nearly always digits and "+": those fold to themselves without a copy.
    static QString Folded(const QString& s) {
        for (QChar ch : s)
            if (ch.unicode() >= u'A') return s.toCaseFolded();
        return s;
    }

    QStringList lines_;
    QSet<QString> seen_;  // case-folded lines of lines_
    qsizetype settled_ = 0;
};

// Walks one object's own contacts and its groups in the order the per-level recursion would,
// crossing a level at each entry into and each return from a group.
QString MergedPhones(const ContactList& own, const GroupList& groups, const QString& s) {
    PhoneListMerge merge(s, CountBelow(own, groups));
    merge.AddPhonesOf(own);
    ForEachGroup(
        groups,
        [&](const TGroup& g) {
            merge.CrossLevel();  // into the group
            merge.AddPhonesOf(g.Contacts);
        },
        [&](const TGroup&) { merge.CrossLevel(); });  // back from the group into its parent
    return merge.Text();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TContact

QString TContact::ClearPhon(const QString& p) {
    QString s;
    s.reserve(p.size());
    for (QChar ch : p) {
        switch (ch.unicode()) {
            case u' ':
            case u'-':
            case u'+':
            case u'(':
            case u')':
            case u'.':
            case u',':
                break;
            default:
                s += ch;
        }
    }
    if (s.size() > 11) s.truncate(11);
    // Only a plain run of decimal digits is a number here (at most 11 of them, so it always
    // fits a 64-bit integer); signs, hex prefixes and other digit scripts are not phones.
    if (s.isEmpty()) return {};
    for (QChar ch : s)
        if (ch < u'0' || ch > u'9') return {};
    if (s.size() == 10) s.prepend(QStringLiteral("+7"));
    if (s.size() < 11) return {};
    if (s.size() == 11 && s[0] == u'8') return QStringLiteral("+7") + s.mid(1);
    if (s.size() == 11 && s[0] == u'7') return QChar(u'+') + s;
    return s;
}

// ---------------------------------------------------------------------------------------------
// TGroup

int TGroup::IndexOfName(const QString& N, int T) const {
    switch (T) {
        case 2:
            return IndexByName(SubGroups, N);
        case 3:
            return IndexByPhon(Contacts, N);
        case 4:
            return IndexBy(Contacts, N,
                           [](const TContact& c) -> const QString& { return c.EMail; });
        default:
            return -1;
    }
}

TContact* TGroup::GetContactBy(const QString& N) const { return FindBelow(Contacts, SubGroups, N); }

bool TGroup::ExistContacts() const {
    if (!Contacts.empty()) return true;
    return !ForEachGroup(SubGroups, [](const TGroup& g) { return g.Contacts.empty(); });
}

int TGroup::getContactsCount() const { return CountBelow(Contacts, SubGroups); }

int TGroup::getField_1Count(int& c) const { return SelectedBelow(Contacts, SubGroups, c); }

QString TGroup::getContactList(const QString& s) const {
    return MergedPhones(Contacts, SubGroups, s);
}

int TGroup::UpdateContactsByCascade(const TContact& C) {
    CascadeBelow(Contacts, SubGroups, C);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// TABook

int TABook::IndexOfName(const QString& N, int T) const {
    switch (T) {
        case 2:
            return IndexByName(Groups, N);
        case 3:
            return IndexByPhon(Contacts, N);
        default:
            return -1;
    }
}

TContact* TABook::GetContactBy(const QString& N) const { return FindBelow(Contacts, Groups, N); }

int TABook::getContactsCount() const { return CountBelow(Contacts, Groups); }

int TABook::getField_1Count(int& c) const { return SelectedBelow(Contacts, Groups, c); }

QString TABook::getContactList(const QString& s) const { return MergedPhones(Contacts, Groups, s); }

int TABook::UpdateContactsByCascade(const TContact& C) {
    CascadeBelow(Contacts, Groups, C);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// TSession

int TSession::IndexOfName(const QString& N, int T) const {
    switch (T) {
        case 1:
            return IndexByName(ABooks, N);
        case 3:
            for (const auto& book : ABooks) {
                if (!book) continue;
                const int i = IndexByPhon(book->Contacts, N);
                if (i >= 0) return i;
            }
            return -1;
        default:
            return -1;
    }
}

TContact* TSession::GetContactBy(const QString& N) const {
    for (const auto& book : ABooks)
        if (book)
            if (TContact* c = book->GetContactBy(N)) return c;
    return nullptr;
}

bool TSession::ExistContacts() const {
    for (const auto& book : ABooks) {
        if (!book) continue;
        if (!book->Contacts.empty()) return true;
        for (const auto& g : book->Groups)
            if (g && g->ExistContacts()) return true;
    }
    return false;
}

int TSession::UpdateContactsByCascade(const TContact& C) {
    for (const auto& book : ABooks)
        if (book) book->UpdateContactsByCascade(C);
    return 0;
}

int TSession::IndexOfSMSc(int tID) const {
    for (std::size_t i = 0; i < SMSCs.size(); ++i)
        if (SMSCs[i] && SMSCs[i]->ID == tID) return static_cast<int>(i);
    return -1;
}
