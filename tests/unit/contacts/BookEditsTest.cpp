// Deleting an address book or a group from the contacts section: what leaves the books and
// which recipients leave the mailings with it.
#include "contacts/BookEdits.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::AddBook;
using testsupport::AddGroup;
using testsupport::Contact;

// Book "A": +71, +72; group "G1": +73 with subgroup "G1a": +74; group "G2": +75.
// Book "B": +72 (the phone A holds too), +76.
// Mailing "M1": +71 +73 +74 +76 +72; mailing "M2": +75 and +77 (no book holds it).
struct Fixture {
    TSession s;
    TABook* a;
    TABook* b;
    TGroup* g1;
    TGroup* g1a;
    TGroup* g2;
    TABook stray;  // a book the session does not hold, with a phone the mailings have

    Fixture() {
        stray.Contacts = {Contact("+71")};
        a = AddBook(s, "A");
        a->Contacts = {Contact("+71"), Contact("+72")};
        g1 = AddGroup(a->Groups, "G1");
        g1->Contacts = {Contact("+73")};
        g1a = AddGroup(g1->SubGroups, "G1a");
        g1a->Contacts = {Contact("+74")};
        g2 = AddGroup(a->Groups, "G2");
        g2->Contacts = {Contact("+75")};
        b = AddBook(s, "B");
        b->Contacts = {Contact("+72"), Contact("+76")};
        AddMailing("M1", {a->Contacts[0], g1->Contacts[0], g1a->Contacts[0], b->Contacts[1],
                          b->Contacts[0]});
        AddMailing("M2", {g2->Contacts[0], Contact("+77")});
    }
    contacts::BookOrGroup Pick(const QString& name) {
        if (name == "A" || name == "B") return {name == "A" ? a : b, nullptr};
        if (name == "stray") return {&stray, nullptr};
        for (TGroup* g : {g1, g1a, g2})
            if (g->Name == name) return {nullptr, g};
        return {};
    }
    void AddMailing(const QString& name, ContactList recipients) {
        s.Mailings.push_back(std::make_unique<TMailing>());
        s.Mailings.back()->Name = name;
        s.Mailings.back()->Contacts = std::move(recipients);
    }
};

QString Phones(const ContactList& list) {
    QStringList p;
    for (const auto& c : list) p << c->Phon;
    return p.join(u' ');
}

QString Groups(const GroupList& groups) {
    QString out;
    for (const auto& g : groups)
        out += QStringLiteral(" [") + g->Name + u':' + Phones(g->Contacts) + Groups(g->SubGroups) +
               u']';
    return out;
}

// "A:+71 +72 [G1:+73 [G1a:+74]] [G2:+75] | B:+72 +76"
QString Books(const TSession& s) {
    QStringList out;
    for (const auto& b : s.ABooks) out << b->Name + u':' + Phones(b->Contacts) + Groups(b->Groups);
    return out.join(QStringLiteral(" | "));
}

// "M1:+71 +73 ... | M2:..."
QString Mailings(const TSession& s) {
    QStringList out;
    for (const auto& m : s.Mailings) out << m->Name + u':' + Phones(m->Contacts);
    return out.join(QStringLiteral(" | "));
}

}  // namespace

TEST(DeleteBookOrGroup, takesItsContactsPhonesOutOfEveryMailing) {
    struct Case {
        const char* name;
        const char* target;  // a book or group of the fixture by name; "stray"; "": nothing
        bool deleted;
        int recipients;
        QString books;
        QString mailings;
    };
    const QString untouchedBooks = "A:+71 +72 [G1:+73 [G1a:+74]] [G2:+75] | B:+72 +76";
    const QString untouchedMailings = "M1:+71 +73 +74 +76 +72 | M2:+75 +77";
    const Case cases[] = {
        // +72 leaves the mailing although book B still holds it.
        {"book with its groups", "A", true, 5, "B:+72 +76", "M1:+76 | M2:+77"},
        {"the other book", "B", true, 2, "A:+71 +72 [G1:+73 [G1a:+74]] [G2:+75]",
         "M1:+71 +73 +74 | M2:+75 +77"},
        {"group with its subgroup", "G1", true, 2, "A:+71 +72 [G2:+75] | B:+72 +76",
         "M1:+71 +76 +72 | M2:+75 +77"},
        {"subgroup", "G1a", true, 1, "A:+71 +72 [G1:+73] [G2:+75] | B:+72 +76",
         "M1:+71 +73 +76 +72 | M2:+75 +77"},
        {"last group", "G2", true, 1, "A:+71 +72 [G1:+73 [G1a:+74]] | B:+72 +76",
         "M1:+71 +73 +74 +76 +72 | M2:+77"},
        {"a book the session does not hold", "stray", false, 0, untouchedBooks, untouchedMailings},
        {"nothing selected", "", false, 0, untouchedBooks, untouchedMailings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const contacts::Deletion d = contacts::DeleteBookOrGroup(f.s, f.Pick(c.target));
        EXPECT_EQ(d.deleted, c.deleted);
        EXPECT_EQ(d.recipients, c.recipients);
        EXPECT_EQ(Books(f.s), c.books);
        EXPECT_EQ(Mailings(f.s), c.mailings);
    }
}
