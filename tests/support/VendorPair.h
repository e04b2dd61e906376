#pragma once
// A vendor pair for tests of the request builders: made, as the program makes it, from a
// session whose vendor service is active. Header-only; the test links vestrel_messaging.
#include <QString>

#include "messaging/VendorCredentials.h"
#include "model/TSession.h"

namespace testsupport {

inline messaging::VendorCredentials VendorPair(const QString& login, const QString& passwd) {
    TSession s;
    s.Login = login;
    s.Pswd = passwd;
    return messaging::VendorCredentials::Of(s);
}

}  // namespace testsupport
