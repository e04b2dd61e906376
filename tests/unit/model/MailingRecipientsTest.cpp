// A mailing's recipients as the contacts side changes and counts them: look-up, removal of
// deleted phones, an edited contact carried into the mailing, counts over the hierarchy.
#include "model/MailingRecipients.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

using namespace model;
using testsupport::AddGroup;
using testsupport::Contact;

namespace {

class Recipients : public ::testing::Test {
protected:
    // Two recipients share the phone +79000000002 (B and B2), and only C has an e-mail address.
    void SetUp() override {
        M.Contacts = {Contact("+79000000001", "A"), Contact("+79000000002", "B"),
                      Contact("+79000000003", "C"), Contact("+79000000002", "B2")};
        M.Contacts[2]->EMail = "c@example.org";
    }
    TMailing M;
};

TEST_F(Recipients, IndexOfByPhoneAndEmail) {
    // The third argument picks the field: 1 compares phones and 2 compares e-mails, while 3 finds
    // nothing. A blank text finds nothing, and a shared phone gives the first index.
    EXPECT_EQ(IndexOf(M, "+79000000002", 1), 1);
    EXPECT_EQ(IndexOf(M, "c@example.org", 2), 2);
    EXPECT_EQ(IndexOf(M, "+79000000002", 2), -1);
    EXPECT_EQ(IndexOf(M, "+79000000002", 3), -1);
    EXPECT_EQ(IndexOf(M, "  ", 1), -1);
    EXPECT_EQ(IndexOf(M, "+79000000009", 1), -1);
}

TEST_F(Recipients, RemoveByPhoneListOnceEachAndObjectsSurvive) {
    const std::weak_ptr<TContact> watched = M.Contacts[0];
    const ContactPtr keep = M.Contacts[0];
    // The text holds phones separated by CRLF. The count of 3 is A plus both recipients with phone
    // 002; the repeated 001 line removes nothing more.
    EXPECT_EQ(RemoveContacts(M, "+79000000001\r\n+79000000001\r\n+79000000002\r\n"), 3);
    ASSERT_EQ(M.Contacts.size(), 1u);
    EXPECT_EQ(M.Contacts[0]->LName, "C");
    // The mailing only drops its references: the removed contact lives on while `keep` still owns
    // it.
    EXPECT_FALSE(watched.expired());
}

// A's phone is changed to C's. A's object is updated in place, C leaves the list, and the result
// is 1.
TEST_F(Recipients, EditToAnotherRecipientsPhoneLeavesOne) {
    TContact edited;
    edited.Phon = "+79000000003";
    edited.FName = "New";
    edited.F1 = "not copied";
    edited.Status = -1;
    std::vector<const TContact*> removed;
    std::vector<QString> refreshed;
    // The first callback is told of each item removed from the list; the second receives the phone
    // whose row is refreshed.
    RecipientListHooks view{[&](const TContact& c) { removed.push_back(&c); },
                            [&](const QString& p) { refreshed.push_back(p); }};
    const TContact* gone = M.Contacts[2].get();
    const TContact* kept = M.Contacts[0].get();
    EXPECT_EQ(UpdateAfterContactEdit(M, "+79000000001", edited, view), 1);
    ASSERT_EQ(M.Contacts.size(), 3u);
    EXPECT_EQ(M.Contacts[0].get(), kept);
    EXPECT_EQ(kept->Phon, "+79000000003");
    EXPECT_EQ(kept->FName, "New");
    // Only some fields are carried over: F1 ends empty and Status ends at 0 despite the edited
    // values.
    EXPECT_EQ(kept->F1, "");
    EXPECT_EQ(kept->Status, 0);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], gone);  // the list loses the item of the recipient that left
    EXPECT_EQ(refreshed, std::vector<QString>{"+79000000003"});
}

TEST_F(Recipients, EditOfAnotherPhoneOnlyRefreshes) {
    TContact edited;
    edited.Phon = "+79000000001";
    int refreshes = 0;
    // The old phone belongs to no recipient, so nothing is removed and only the refresh runs,
    // once. The removal hook can be left empty.
    EXPECT_EQ(UpdateAfterContactEdit(M, "+79990000000", edited,
                                     {{}, [&](const QString&) { ++refreshes; }}),
              0);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(M.Contacts.size(), 4u);
}

// Recipients are matched by phone, across separate objects. Mode 1 counts a node's own contacts
// only. Mode 0 adds every level below: for g that is 001, then 001 and 005 in sg, then 005 in ssg,
// giving 4; the book adds its own 001 for 5. The null group is skipped.
TEST(CountInMailing, OwnOrEveryGroupBelow) {
    TABook book;
    book.Contacts = {Contact("+79000000001"), Contact("+79000000003")};
    TGroup* g = AddGroup(book.Groups, "g");
    g->Contacts = {Contact("+79000000001"), Contact("+79000000002")};
    TGroup* sg = AddGroup(g->SubGroups, "sg");
    sg->Contacts = {Contact("+79000000001"), Contact("+79000000005")};
    AddGroup(sg->SubGroups, "ssg")->Contacts = {Contact("+79000000005"), Contact("+79000000006")};
    book.Groups.push_back(nullptr);
    TMailing m;
    m.Contacts = {Contact("+79000000001"), Contact("+79000000005")};
    EXPECT_EQ(getContactsCountInMailing(*g, m, 1), 1);
    EXPECT_EQ(getContactsCountInMailing(*g, m, 0), 4);  // down to the sub-subgroup
    EXPECT_EQ(getContactsCountInMailing(book, m, 1), 1);
    EXPECT_EQ(getContactsCountInMailing(book, m, 0), 5);
    EXPECT_EQ(getContactsCountInMailing(book, TMailing{}, 0), 0);
}

}  // namespace
