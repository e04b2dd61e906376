// The mailings section's own changes: deleting a mailing, taking a recipient out, and the
// recipients dialog adding and removing the contacts picked from the books.
#include "messaging/MailingEdits.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "model/TTemplate.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

using namespace messaging;
using testsupport::Contact;

namespace {

// "+71/A +72/B": each recipient's phone and surname, in order.
QString Recipients(const TMailing& m) {
    // Each entry is the phone and surname joined by "/", and entries are separated by one blank.
    QStringList out;
    for (const auto& c : m.Contacts) out << c->Phon + u'/' + c->LName;
    return out.join(u' ');
}

// Mailing names in the session's order, separated by blanks.
QString Names(const TSession& s) {
    QStringList out;
    for (const auto& m : s.Mailings) out << m->Name;
    return out.join(u' ');
}

}  // namespace

// TakeMailing removes the given mailing from the session and returns ownership of that same
// object. A mailing not in the session, or null, returns null and leaves the list as it was.
TEST(TakeMailing, leavesTheSessionAndLivesOnWithTheCaller) {
    struct Case {
        const char* name;
        int which;  // index into the session's mailings; -1 a stray mailing, -2 null
        QString taken;
        QString left;
    };
    const Case cases[] = {
        {"first", 0, "M1", "M2 M3"},  {"middle", 1, "M2", "M1 M3"},
        {"last", 2, "M3", "M1 M2"},   {"not in the session", -1, "", "M1 M2 M3"},
        {"none", -2, "", "M1 M2 M3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSession s;
        const ContactPtr shared = Contact("+71", "A");  // a book's contact as well
        for (const char* name : {"M1", "M2", "M3"}) {
            s.Mailings.push_back(std::make_unique<TMailing>());
            s.Mailings.back()->Name = name;
            s.Mailings.back()->Contacts = {shared};
        }
        TMailing stray;
        // which ≥ 0 picks a session mailing, -1 a mailing outside it, -2 null.
        const TMailing* target = c.which >= 0 ? s.Mailings[static_cast<std::size_t>(c.which)].get()
                                 : c.which == -1 ? &stray
                                                 : nullptr;
        const std::unique_ptr<TMailing> taken = TakeMailing(s, target);
        EXPECT_EQ(taken ? taken->Name : QString(), c.taken);
        if (taken) {
            EXPECT_EQ(taken.get(), target);
        }
        EXPECT_EQ(Names(s), c.left);
        // One for the local pointer plus one per mailing. All three mailings are still alive,
        // either in the session or in taken.
        EXPECT_EQ(shared.use_count(), 4);  // the recipients go with their mailings only
    }
}

// Matching is by object, not by phone. Removing the "+71/A2" object leaves "+71/A", and a second
// try finds nothing and returns false.
TEST(RemoveRecipient, takesOutThatObjectOnly) {
    TMailing m;
    m.Contacts = {Contact("+71", "A"), Contact("+72", "B"), Contact("+71", "A2")};
    const ContactPtr second = m.Contacts[2];
    EXPECT_TRUE(RemoveRecipient(m, second.get()));
    EXPECT_EQ(Recipients(m), "+71/A +72/B");  // the other recipient with that phone stays
    EXPECT_FALSE(RemoveRecipient(m, second.get()));
    EXPECT_EQ(Recipients(m), "+71/A +72/B");
    EXPECT_TRUE(RemoveRecipient(m, m.Contacts[0].get()));
    EXPECT_EQ(Recipients(m), "+72/B");
}

// phones mirrors the recipients' phones and must match them afterwards. Add appends the first
// picked object for each phone not yet held (P3, not P3b). Remove drops every recipient whose
// phone was picked, both +71 copies included. Invert does both: +71 and +72 leave and +73 joins.
TEST(ToggleRecipients, addsRemovesOrInvertsByPhone) {
    struct Case {
        const char* name;
        RecipientToggle how;
        bool changed;
        QString after;
    };
    // Recipients +71/R1, +72/R2, +71/R1b; picked +72/P2, +73/P3, +73/P3b, +71/P1.
    const Case cases[] = {
        // +72 and +71 are recipients already; +73 joins as its first picked object.
        {"add", RecipientToggle::Add, true, "+71/R1 +72/R2 +71/R1b +73/P3"},
        // Every recipient holding a picked phone leaves; +73 was none.
        {"remove", RecipientToggle::Remove, true, ""},
        {"invert", RecipientToggle::Invert, true, "+73/P3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMailing m;
        m.Contacts = {Contact("+71", "R1"), Contact("+72", "R2"), Contact("+71", "R1b")};
        QSet<QString> phones{"+71", "+72"};
        const std::vector<ContactPtr> picked{Contact("+72", "P2"), Contact("+73", "P3"),
                                             Contact("+73", "P3b"), Contact("+71", "P1")};
        EXPECT_EQ(ToggleRecipients(m, phones, picked, c.how), c.changed);
        EXPECT_EQ(Recipients(m), c.after);
        QSet<QString> held;
        for (const auto& r : m.Contacts) held.insert(r->Phon);
        EXPECT_EQ(phones, held);
        if (c.how == RecipientToggle::Add) {
            EXPECT_EQ(m.Contacts.back(), picked[1]);  // the first picked object with +73
        }
    }
}

// Returns false when nothing changes: adding a held phone, removing an unheld one, or inverting a
// null pick, which is skipped.
TEST(ToggleRecipients, nothingToDoChangesNothing) {
    TMailing m;
    m.Contacts = {Contact("+71", "R1")};
    QSet<QString> phones{"+71"};
    EXPECT_FALSE(ToggleRecipients(m, phones, {Contact("+71", "P1")}, RecipientToggle::Add));
    EXPECT_FALSE(ToggleRecipients(m, phones, {Contact("+72", "P2")}, RecipientToggle::Remove));
    EXPECT_FALSE(ToggleRecipients(m, phones, {nullptr}, RecipientToggle::Invert));
    EXPECT_EQ(Recipients(m), "+71/R1");
    EXPECT_EQ(phones, QSet<QString>{"+71"});
}

// The name is trimmed. A created mailing is appended and becomes the last one. A new e-mail
// mailing takes the account address as stored, leading blank included, or the placeholder when
// that address is blank. A new SMS mailing gets an empty sender, and an existing SMS mailing keeps
// its own sender.
TEST(SaveMailing, namesTheMailingAndTheSenderAndAddsANewOne) {
    struct Case {
        const char* name;
        bool created;
        bool email;
        QString accountEMail;
        QString sender;  // SEMail after the save
        std::size_t mailings;
    };
    const Case cases[] = {
        {"new SMS mailing", true, false, "shop@example.org", "", 2},
        {"new e-mail mailing", true, true, " shop@example.org", " shop@example.org", 2},
        {"new e-mail mailing, no address", true, true, "  ", "не задан", 2},
        {"renamed", false, false, "shop@example.org", "old@example.org", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSession s;
        s.EMail = c.accountEMail;
        s.Mailings.push_back(std::make_unique<TMailing>());
        TMailing* existing = s.Mailings[0].get();
        existing->SEMail = "old@example.org";
        auto created = c.created ? std::make_unique<TMailing>() : nullptr;
        TMailing* m = c.created ? created.get() : existing;
        SaveMailing(s, *m, std::move(created), "  Весна  ", c.email);
        EXPECT_EQ(m->Name, "Весна");
        EXPECT_EQ(m->SEMail, c.sender);
        ASSERT_EQ(s.Mailings.size(), c.mailings);
        EXPECT_EQ(s.Mailings.back().get(), m);
    }
}

// With a null template, SaveTemplate appends a new one with name and text trimmed, trailing
// newline included. With an existing template it edits that object and returns it. DeleteTemplate
// refuses -1 and the out-of-range 2, and deleting index 0 moves the second template to the front.
TEST(Templates, saveAddsOrEditsAndDeleteTakesTheRow) {
    TSession s;
    TTemplate* first = SaveTemplate(s, nullptr, " Привет ", " Здравствуйте, %I! \n");
    TTemplate* second = SaveTemplate(s, nullptr, "Акция", "Скидка");
    ASSERT_EQ(s.Templates.size(), 2u);
    EXPECT_EQ(s.Templates[0].get(), first);
    EXPECT_EQ(first->Name, "Привет");
    EXPECT_EQ(first->Text, "Здравствуйте, %I!");
    EXPECT_EQ(SaveTemplate(s, first, "Привет 2", "Текст"), first);
    EXPECT_EQ(s.Templates.size(), 2u);
    EXPECT_EQ(first->Name, "Привет 2");

    EXPECT_FALSE(DeleteTemplate(s, -1));
    EXPECT_FALSE(DeleteTemplate(s, 2));
    EXPECT_EQ(s.Templates.size(), 2u);
    EXPECT_TRUE(DeleteTemplate(s, 0));
    ASSERT_EQ(s.Templates.size(), 1u);
    EXPECT_EQ(s.Templates[0].get(), second);
}
