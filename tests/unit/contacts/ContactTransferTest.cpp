// Copying, moving and deleting the selected contacts of a book or group.
#include "contacts/ContactTransfer.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

namespace {

// A contact with a failed report, a message count, its check mark and a note set as well.
ContactPtr Contact(const QString& phon, const QString& lname = {}) {
    // Starts from the shared helper and then sets every piece of per-send state, so the copy tests
    // can tell which fields a copy resets and which it carries over.
    ContactPtr c = testsupport::Contact(phon, lname);
    c->Status = -1;
    c->MCnt = 3;
    c->Field_1 = true;
    c->Info = "заметка";
    return c;
}

// Reduces a list to its phones in order, so one comparison checks both which contacts a list holds
// and the order they were appended in.
QStringList Phones(const ContactList& l) {
    QStringList p;
    for (const auto& c : l) p << c->Phon;
    return p;
}

TEST(CopyContacts, copiesNewPhonesWithFreshStateAndKeepsHeldOnes) {
    ContactList source{Contact("+71", "А"), Contact("+72", "Б"), Contact("+73", "В")};
    ContactList destination{Contact("+72", "Другой")};
    // All three sources are selected. +72 is already in the destination and is skipped; +71 and
    // +73 are appended in selection order, so n is 2. The phone set passed last holds +73, and the
    // copy of that phone keeps Status1 at 1.
    const int n = contacts::CopyContacts({source[0].get(), source[1].get(), source[2].get()},
                                         source, destination, false, {"+73"});
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Phones(destination), (QStringList{"+72", "+71", "+73"}));
    EXPECT_EQ(destination[0]->LName, "Другой");
    // The copy is a new object that keeps the names and the note, while Status, MCnt, the check
    // mark and Status1 all start at zero.
    const TContact& copy = *destination[1];
    EXPECT_NE(&copy, source[0].get());
    EXPECT_EQ(copy.LName, "А");
    EXPECT_EQ(copy.Info, "заметка");
    EXPECT_EQ(copy.Status, 0);
    EXPECT_EQ(copy.MCnt, 0);
    EXPECT_FALSE(copy.Field_1);
    EXPECT_EQ(copy.Status1, 0);
    EXPECT_EQ(destination[2]->Status1, 1);  // a blacklisted phone stays blacklisted
    EXPECT_EQ(source.size(), 3u);
}

TEST(CopyContacts, moveLeavesContactsTheDestinationAlreadyHolds) {
    ContactList source{Contact("+71"), Contact("+72"), Contact("+73")};
    ContactList destination{Contact("+72")};
    std::vector<const TContact*> moved;
    // With move set, only +71 leaves the source. +72 stays where it is because the destination
    // already holds that phone, and moved receives exactly the one contact taken out.
    const int n = contacts::CopyContacts({source[0].get(), source[1].get()}, source, destination,
                                         true, {}, &moved);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Phones(source), (QStringList{"+72", "+73"}));
    EXPECT_EQ(Phones(destination), (QStringList{"+72", "+71"}));
    EXPECT_EQ(moved.size(), 1u);
    // Moving into the list itself changes nothing.
    EXPECT_EQ(contacts::CopyContacts({source[0].get()}, source, source, true, {}), 0);
    EXPECT_EQ(Phones(source), (QStringList{"+72", "+73"}));
}

TEST(DeleteContacts, leavesOwnerAndTheFirstRecipientOfEachMailing) {
    TSession session;
    ContactList owner{Contact("+71"), Contact("+72"), Contact("+73")};
    session.Mailings.push_back(std::make_unique<TMailing>());
    // The mailing holds owner[0] itself, a separate contact with the same phone, owner[2] itself
    // and an unrelated phone. Deleting +71 and +73 empties both owner rows but leaves one +71
    // entry and the +74 one.
    session.Mailings[0]->Contacts = {owner[0], Contact("+71"), owner[2], Contact("+74")};
    EXPECT_EQ(contacts::DeleteContacts(session, owner, {"+71", "+73"}), 2);
    EXPECT_EQ(Phones(owner), QStringList{"+72"});
    EXPECT_EQ(Phones(session.Mailings[0]->Contacts), (QStringList{"+71", "+74"}));
}

// Rows of another book (the owner does not hold "+74"): that phone stays a recipient.
TEST(DeleteContacts, phonesTheOwnerDoesNotHoldLeaveNoMailing) {
    TSession session;
    ContactList owner{Contact("+71")};
    session.Mailings.push_back(std::make_unique<TMailing>());
    session.Mailings[0]->Contacts = {Contact("+74"), Contact("+71")};
    // +74 is not in the owner, so it is not counted and stays a recipient. +71 is in the owner, so
    // it is counted once and leaves both the owner and the mailing.
    EXPECT_EQ(contacts::DeleteContacts(session, owner, {"+74", "+71"}), 1);
    EXPECT_EQ(Phones(owner), QStringList{});
    EXPECT_EQ(Phones(session.Mailings[0]->Contacts), QStringList{"+74"});
}

}  // namespace
