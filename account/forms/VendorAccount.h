#pragma once
// The vendor centre's own login and password: the pair every request to the vendor service
// carries, also while a gateway centre is active (the session's pair is then the gateway's,
// and a gateway's password never goes to the vendor).
#include <QString>

#include <utility>

#include "messaging/Send.h"
#include "model/TSession.h"

namespace account {

inline std::pair<QString, QString> VendorPair(const TSession& s) {
    if (!s.ActiveSMSC || !messaging::IsGatewayCentre(s.ActiveSMSC->ID)) return {s.Login, s.Pswd};
    const int i = s.IndexOfSMSc(0);
    if (i < 0) return {};
    const TSMSCenter& vendor = *s.SMSCs[static_cast<std::size_t>(i)];
    return {vendor.Login, vendor.Paswd};
}

}  // namespace account
