#pragma once
// Changes of the account pair and of the active centre, as the settings page and the
// credentials dialog make them. Main thread.
#include <QString>

class TSession;
class TSMSCenter;

namespace account {

// The vendor service took a new login and password ("Изменение учетных данных"): from now on
// the pair is the vendor centre's (ID 0) account; so is the session's own pair unless a gateway
// centre is active (a gateway's account, active meanwhile, stays as it is).
void ApplyCredentialChange(TSession& session, const QString& login, const QString& passwd);

// "Сменить пользователя" with a pair the service knows: the pair becomes the vendor account
// (ApplyCredentialChange), and the previous user's e-mail address, message history and
// invoices go.
void ApplyUserChange(TSession& session, const QString& login, const QString& passwd);

// A gateway centre's account typed into the credential fields (it is checked by asking the
// gateway for the balance): the session's pair takes it as typed, and the active centre takes
// the pair and the session's signatures.
void StoreGatewayAccount(TSession& session, const QString& login, const QString& passwd);

// With no centre active, the first centre of the list becomes the active one. True when it
// did.
bool EnsureActiveCentre(TSession& session);

// The session works with `centre`'s account: its pair and its signatures.
void LoadCentreAccount(TSession& session, const TSMSCenter& centre);

// `centre` becomes the active one. The centre active before keeps the session's pair as its
// own (so the pair comes back with it, also one only the session held); the balance, the
// previous centre's, is unknown ("0") until the new one's check answers; then the session
// works with the centre's account (LoadCentreAccount). True when the active centre changed.
bool ActivateCentre(TSession& session, TSMSCenter& centre);

}  // namespace account
