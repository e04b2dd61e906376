// The blacklist flag on every copy of a phone, and where a phone counts as blacklisted.
#include "model/Blacklist.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::Contact;

// Two books, a subgroup three levels down and a mailing, all holding copies of one phone.
struct Copies {
    TSession s;
    std::vector<ContactPtr> all;
    ContactPtr other = Contact("+79005555555", {.Status1 = 1});

    Copies() {
        for (int i = 0; i < 2; ++i) {
            s.ABooks.push_back(std::make_unique<TABook>());
            all.push_back(Contact("+79001234567"));
            s.ABooks.back()->Contacts.push_back(all.back());
        }
        TABook& b = *s.ABooks[1];
        b.Groups.push_back(std::make_unique<TGroup>());
        b.Groups[0]->SubGroups.push_back(std::make_unique<TGroup>());
        b.Groups[0]->SubGroups[0]->SubGroups.push_back(std::make_unique<TGroup>());
        all.push_back(Contact("+79001234567"));
        b.Groups[0]->SubGroups[0]->SubGroups[0]->Contacts.push_back(all.back());
        s.Mailings.push_back(std::make_unique<TMailing>());
        all.push_back(Contact("+79001234567"));
        s.Mailings[0]->Contacts.push_back(all.back());
        s.Mailings[0]->Contacts.push_back(other);
        s.ABooks[0]->Contacts.push_back(other);  // shared with the mailing
    }
    int Flagged() const {
        int n = 0;
        for (const auto& c : all) n += c->Status1;
        return n;
    }
};

TEST(Blacklist, onePhoneReachesEveryCopy) {
    Copies t;
    EXPECT_FALSE(blacklist::IsBlacklistedAnywhere(t.s, "+79001234567"));
    EXPECT_EQ(blacklist::SetBlacklisted(t.s, "+79001234567", true), 4);
    EXPECT_EQ(t.Flagged(), 4);
    EXPECT_EQ(t.other->Status1, 1);
    EXPECT_TRUE(blacklist::IsBlacklistedAnywhere(t.s, "+79001234567"));
    EXPECT_FALSE(blacklist::IsBlacklistedAnywhere(t.s, "+7900123456"));  // compared exactly
    EXPECT_EQ(blacklist::BlacklistedPhones(t.s), (QSet<QString>{"+79001234567", "+79005555555"}));
    EXPECT_EQ(blacklist::SetBlacklisted(t.s, "+79001234567", false), 4);
    EXPECT_EQ(t.Flagged(), 0);
}

TEST(Blacklist, setsOfCheckedAndUncheckedPhones) {
    Copies t;
    // Checked rows blacklist, unchecked rows clear; phones in neither set keep their flag.
    EXPECT_EQ(blacklist::SetBlacklisted(t.s, QSet<QString>{"+79001234567"},
                                        QSet<QString>{"+79005555555"}),
              5);
    EXPECT_EQ(t.Flagged(), 4);
    EXPECT_EQ(t.other->Status1, 0);
    t.other->Status1 = 1;
    EXPECT_EQ(blacklist::SetBlacklisted(t.s, QSet<QString>{}, QSet<QString>{}), 0);
    EXPECT_EQ(t.other->Status1, 1);
}

}  // namespace
