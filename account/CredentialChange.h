#pragma once
// The vendor service took a new login and password ("Изменение учетных данных"): from now on
// the pair is the vendor centre's account. Main thread.
#include <QString>

class TSession;

namespace account {

// The vendor centre (ID 0) takes the pair; so does the session's own pair while the vendor
// service (or no centre) is active. A gateway's account, active meanwhile, stays as it is.
void ApplyCredentialChange(TSession& session, const QString& login, const QString& passwd);

}  // namespace account
