#pragma once
// A vendor pair for tests of the request builders: made, as the program makes it, from a
// session whose vendor service is active. Header-only; the test links vestrel_messaging.
#include <QString>

#include "model/TSession.h"
#include "service/VendorCredentials.h"

namespace testsupport {

inline service::VendorCredentials VendorPair(const QString& login, const QString& passwd) {
    TSession s;
    s.Login = login;
    s.Pswd = passwd;
    return service::VendorCredentials::Of(s);
}

}  // namespace testsupport
