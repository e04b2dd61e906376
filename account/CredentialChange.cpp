#include "account/CredentialChange.h"

#include "model/TSession.h"

namespace account {

void ApplyCredentialChange(TSession& s, const QString& login, const QString& passwd) {
    const int i = s.IndexOfSMSc(0);
    TSMSCenter* vendor = i < 0 ? nullptr : s.SMSCs[static_cast<std::size_t>(i)].get();
    if (!s.ActiveSMSC || s.ActiveSMSC == vendor) {
        s.Login = login;
        s.Pswd = passwd;
    }
    if (vendor) {
        vendor->Login = login;
        vendor->Paswd = passwd;
    }
}

}  // namespace account
