// The vendor's side of the sandbox's mail sink: signing in and the letters it judged.
#include "sandbox/Vendor.h"

namespace sandbox {

// Resolves a sign-in name to an account login: the name may be the login itself or, ignoring case,
// a non-empty account e-mail, and the password must match. When both kinds of row match, the ORDER
// BY puts the exact login match first. An empty input or no match gives an empty string.
QString Vendor::SmtpSignIn(const QString& user, const QString& password) {
    std::lock_guard lock(mutex_);
    if (user.isEmpty() || password.isEmpty()) return {};
    const auto rows = db_.Query(
        "SELECT login FROM accounts WHERE (login = ? OR (email <> '' AND lower(email) = lower(?)))"
        " AND password = ? ORDER BY login = ? DESC LIMIT 1",
        {user, user, password, user});
    return rows.isEmpty() ? QString() : rows[0][0].toString();
}

// Stores a letter under the shared mutex with the current time; the code column is "1" for a taken
// letter and "5" for a refused one.
void Vendor::KeepEmail(const QString& login, const QString& sender, const QString& address,
                       const QString& text, bool taken) {
    std::lock_guard lock(mutex_);
    db_.Exec("INSERT INTO emails(login, address, sender, text, sent_at, code) VALUES (?,?,?,?,?,?)",
             {login, address, sender, text, Now(), taken ? QStringLiteral("1") : QStringLiteral("5")});
}

}  // namespace sandbox
