// The new pair the vendor service took: the vendor centre's account, and the session's own
// pair only while the vendor service (or no centre) is active.
#include "account/CredentialChange.h"
#include "model/TSession.h"
#include "tests/support/TestSupport.h"

TEST(CredentialChange, TheVendorCentreTakesThePairAndAGatewayKeepsItsOwn) {
    struct Case {
        const char* name;
        int active;  // -1: no centre active
        bool sessionTakesIt;
    };
    const Case cases[] = {
        {"vendor active", 0, true}, {"no centre", -1, true}, {"smsc active", 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSession s;
        s.LoadSMSCs();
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
