/*
 * Keeps the session's login, password and signatures consistent with the centres they belong to
 * when the vendor pair changes, the user changes, a gateway account is typed in, or another centre
 * becomes active. The session holds the working pair of the active centre, while each TSMSCenter
 * keeps its own pair; ActivateCentre saves the session pair into the centre being left before
 * loading the new one, so the order of those steps matters.
 */
#include "account/CredentialChange.h"

#include "model/TSession.h"
#include "service/VendorCredentials.h"

namespace account {

void ApplyCredentialChange(TSession& s, const QString& login, const QString& passwd) {
    // With no active centre, or a non-gateway one, the session's own pair is replaced; while a
    // gateway is active it keeps the gateway's pair.
    if (!s.ActiveSMSC || !service::IsGatewayCentre(s.ActiveSMSC->ID)) {
        s.Login = login;
        s.Pswd = passwd;
    }
    const int i = s.IndexOfSMSc(0);
    if (TSMSCenter* vendor = i < 0 ? nullptr : s.SMSCs[static_cast<std::size_t>(i)].get()) {
        vendor->Login = login;
        vendor->Paswd = passwd;
    }
}

void ApplyUserChange(TSession& s, const QString& login, const QString& passwd) {
    // The credentials change first; then the previous user's e-mail address, messages and invoices
    // are dropped.
    ApplyCredentialChange(s, login, passwd);
    s.EMail.clear();
    s.SMessages.clear();
    s.Invoices.clear();
}

void StoreGatewayAccount(TSession& s, const QString& login, const QString& passwd) {
    s.Login = login;
    s.Pswd = passwd;
    if (TSMSCenter* active = s.ActiveSMSC) {
        active->Login = login;
        active->Paswd = passwd;
        // The active centre takes the session's current signatures along with the pair.
        active->Signs = s.Signs;
    }
}

bool EnsureActiveCentre(TSession& s) {
    // Returns false when a centre is already active or the list is empty, leaving ActiveSMSC
    // unchanged.
    if (s.ActiveSMSC || s.SMSCs.empty()) return false;
    s.ActiveSMSC = s.SMSCs.front().get();
    return true;
}

void LoadCentreAccount(TSession& s, const TSMSCenter& centre) {
    s.Login = centre.Login;
    s.Pswd = centre.Paswd;
    s.Signs = centre.Signs;
}

bool ActivateCentre(TSession& s, TSMSCenter& centre) {
    TSMSCenter* previous = s.ActiveSMSC;
    const bool changed = previous != &centre;
    // The pair is saved into the centre being left before the new one's is loaded; in the other
    // order the typed pair would be lost.
    if (changed && previous) {
        previous->Login = s.Login;
        previous->Paswd = s.Pswd;
    }
    s.ActiveSMSC = &centre;
    // Re-activating the same centre keeps the balance, but still reloads the pair and signatures
    // from the centre.
    if (changed) s.Balance = QStringLiteral("0");
    LoadCentreAccount(s, centre);
    return changed;
}

}  // namespace account
