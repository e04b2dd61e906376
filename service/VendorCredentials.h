#pragma once
// The login and password a request to the vendor's service carries. Every builder of a vendor
// request takes this value instead of two texts, and it can only be made from the session's
// vendor centre (ID 0): while a gateway centre is active the session's own pair is the
// gateway's account, so no vendor request can be built from it and a gateway's password never
// reaches the vendor.
//
//   const auto vendor = service::VendorCredentials::Of(session);     // main thread
//   QString request = messaging::BuildStatusRequest(vendor, values);  // any thread
//
// A plain value: jobs copy it to their workers. Default-constructed it holds an empty pair
// (a job not yet filled in, or a session without a vendor centre).
#include <QString>

#include <optional>

class TSession;

namespace service {

// Centres with an ID of 1, 3 or 5 are gateways; 0 (and any other) is the vendor service.
inline bool IsGatewayCentre(int id) { return id == 1 || id == 3 || id == 5; }

class VendorCredentials {
public:
    VendorCredentials() = default;

    // The vendor centre's own pair: the session's Login and Pswd while the vendor service is
    // active (or no centre is), otherwise the vendor centre's stored Login and Paswd (empty
    // when the session has no vendor centre). Main thread.
    static VendorCredentials Of(const TSession& session);

    // A pair typed into the credential fields to take over another vendor account
    // ("Сменить пользователя"), trimmed. Nothing while a gateway centre is active: the fields
    // then hold that gateway's account. Main thread.
    static std::optional<VendorCredentials> Proposed(const TSession& session, const QString& login,
                                                     const QString& passwd);

    // The same account as the vendor's own account answer names it (its fields 1 and 2, when
    // they were read): the pair the rest of that check carries.
    VendorCredentials AsAnswered(const std::optional<QString>& login,
                                 const std::optional<QString>& passwd) const;

    const QString& Login() const { return login_; }
    const QString& Passwd() const { return passwd_; }

private:
    VendorCredentials(QString login, QString passwd)
        : login_(std::move(login)), passwd_(std::move(passwd)) {}

    QString login_;
    QString passwd_;
};

}  // namespace service
