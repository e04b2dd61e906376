// The new pair the vendor service took: the vendor centre's account, and the session's own
// pair unless a gateway is active. The user change, the gateway account and the choice of the
// active centre.
#include "account/CredentialChange.h"
#include "model/TInvoice.h"
#include "model/TMailing.h"
#include "model/TSMessage.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::CentreOf;

}  // namespace

TEST(CredentialChange, TheVendorCentreTakesThePairAndAGatewayKeepsItsOwn) {
    struct Case {
        const char* name;
        int active;  // -1: no centre active
        bool sessionTakesIt;
    };
    const Case cases[] = {{"vendor active", 0, true},
                          {"no centre", -1, true},
                          {"smsc active", 5, false},
                          {"a centre of the vendor's kind from the file", 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSession s;
        s.LoadSMSCs();
        s.SMSCs.push_back(std::make_unique<TSMSCenter>());
        s.SMSCs.back()->ID = 7;
        TSMSCenter* vendor = s.SMSCs[static_cast<std::size_t>(s.IndexOfSMSc(0))].get();
        TSMSCenter* smsc = s.SMSCs[static_cast<std::size_t>(s.IndexOfSMSc(5))].get();
        vendor->Login = "old";
        smsc->Login = "gwuser";
        smsc->Paswd = "gwpass";
        s.ActiveSMSC = c.active < 0
                           ? nullptr
                           : s.SMSCs[static_cast<std::size_t>(s.IndexOfSMSc(c.active))].get();
        s.Login = c.active == 5 ? "gwuser" : "old";
        s.Pswd = c.active == 5 ? "gwpass" : "oldpw";
        account::ApplyCredentialChange(s, "newname", "newpw");
        EXPECT_EQ(vendor->Login, "newname");
        EXPECT_EQ(vendor->Paswd, "newpw");
        EXPECT_EQ(s.Login, c.sessionTakesIt ? "newname" : "gwuser");
        EXPECT_EQ(s.Pswd, c.sessionTakesIt ? "newpw" : "gwpass");
        EXPECT_EQ(smsc->Login, "gwuser");
        EXPECT_EQ(smsc->Paswd, "gwpass");
    }
}

TEST(UserChange, takesThePairAndDropsThePreviousUsersData) {
    TSession s;
    s.LoadSMSCs();
    s.ActiveSMSC = CentreOf(s, 0);
    s.Login = "old";
    s.EMail = "old@example.org";
    s.SMessages.push_back(std::make_unique<TSMessage>());
    s.Invoices.push_back(std::make_unique<TInvoice>());
    testsupport::AddBook(s, "Клиенты")->Contacts.push_back(testsupport::Contact("+71"));
    s.Mailings.push_back(std::make_unique<TMailing>());
    account::ApplyUserChange(s, "newname", "newpw");
    EXPECT_EQ(s.Login, "newname");
    EXPECT_EQ(s.Pswd, "newpw");
    EXPECT_EQ(CentreOf(s, 0)->Login, "newname");
    EXPECT_EQ(s.EMail, "");
    EXPECT_TRUE(s.SMessages.empty());
    EXPECT_TRUE(s.Invoices.empty());
    // Contacts and mailings are the user's own, not the account's.
    EXPECT_EQ(s.ABooks.size(), 1u);
    EXPECT_EQ(s.Mailings.size(), 1u);
}

// Going to a gateway and back: each centre's pair comes back with it, also a pair only the
// session held; the balance is unknown after each change; the signatures follow the centre.
TEST(ActiveCentre, eachCentreKeepsItsOwnPairAcrossChanges) {
    TSession s;
    s.LoadSMSCs();
    TSMSCenter* vendor = CentreOf(s, 0);
    TSMSCenter* smsc = CentreOf(s, 5);
    vendor->Signs.Add("Shop");
    smsc->Login = "gw";
    smsc->Paswd = "gwpw";
    smsc->Signs.Add("GW");

    EXPECT_TRUE(account::EnsureActiveCentre(s));
    EXPECT_EQ(s.ActiveSMSC, vendor);  // the first of the list
    EXPECT_FALSE(account::EnsureActiveCentre(s));
    s.Login = "demo";  // the demo account, known to the session alone
    s.Pswd = "demo";
    s.Balance = "12.5";

    EXPECT_TRUE(account::ActivateCentre(s, *smsc));
    EXPECT_EQ(s.ActiveSMSC, smsc);
    EXPECT_EQ(vendor->Login, "demo");
    EXPECT_EQ(vendor->Paswd, "demo");
    EXPECT_EQ(s.Login, "gw");
    EXPECT_EQ(s.Pswd, "gwpw");
    EXPECT_EQ(s.Signs.Text(), smsc->Signs.Text());
    EXPECT_EQ(s.Balance, "0");

    // The gateway's account typed in, as typed; the centre keeps the session's signatures.
    s.Signs.Add("GW2");
    account::StoreGatewayAccount(s, " gw2 ", "pw2");
    EXPECT_EQ(s.Login, " gw2 ");
    EXPECT_EQ(smsc->Login, " gw2 ");
    EXPECT_EQ(smsc->Paswd, "pw2");
    EXPECT_EQ(smsc->Signs.Text(), s.Signs.Text());
    EXPECT_EQ(vendor->Login, "demo");

    s.Balance = "3";
    EXPECT_TRUE(account::ActivateCentre(s, *vendor));
    EXPECT_EQ(s.Login, "demo");
    EXPECT_EQ(s.Pswd, "demo");
    EXPECT_EQ(s.Signs.Text(), vendor->Signs.Text());
    EXPECT_EQ(smsc->Login, " gw2 ");
    EXPECT_EQ(s.Balance, "0");

    // The active centre again: nothing changes but the session taking its pair.
    s.Balance = "7";
    EXPECT_FALSE(account::ActivateCentre(s, *vendor));
    EXPECT_EQ(s.Balance, "7");
    EXPECT_EQ(s.Login, "demo");
}

TEST(ActiveCentre, noCentreToMakeActive) {
    TSession s;
    EXPECT_FALSE(account::EnsureActiveCentre(s));
    EXPECT_EQ(s.ActiveSMSC, nullptr);
}
