/*
 * Chooses the pair for vendor requests from the session. While no gateway centre is active, it
 * uses the session's own Login and Pswd. Otherwise it uses the stored pair of centre 0.
 */
#include "service/VendorCredentials.h"

#include "model/TSession.h"
#include "model/TextRules.h"

namespace service {

namespace {

// A centre must be set and its ID must be a gateway's; with no active centre, the session counts
// as the vendor's.
bool GatewayActive(const TSession& s) { return s.ActiveSMSC && IsGatewayCentre(s.ActiveSMSC->ID); }

}  // namespace

VendorCredentials VendorCredentials::Of(const TSession& s) {
    if (!GatewayActive(s)) return {s.Login, s.Pswd};
    const int i = s.IndexOfSMSc(0);
    // The session has no vendor centre, so the pair is empty.
    if (i < 0) return {};
    const TSMSCenter& vendor = *s.SMSCs[static_cast<std::size_t>(i)];
    return {vendor.Login, vendor.Paswd};
}

std::optional<VendorCredentials> VendorCredentials::Proposed(const TSession& s,
                                                             const QString& login,
                                                             const QString& passwd) {
    if (GatewayActive(s)) return std::nullopt;
    return VendorCredentials(text::Trim(login), text::Trim(passwd));
}

VendorCredentials VendorCredentials::AsAnswered(const std::optional<QString>& login,
                                                const std::optional<QString>& passwd) const {
    return {login.value_or(login_), passwd.value_or(passwd_)};
}

}  // namespace service
