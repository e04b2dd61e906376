#pragma once
// What the main window's first activation does to the session before it shows it, in order:
// the first-run content when there is no address book (TSession::InitLoading), a stored login
// that holds a web page is dropped, and in demo mode (the in-process service) an empty login
// becomes the demo account of that service. Main thread.
#include <QString>

class TSession;

namespace firstuse {

// A login containing "<!DOCTYPE" (a web page stored by an old failed check) counts as no
// login: Login and Pswd are cleared. True when it did so.
bool DropWebPageLogin(TSession& s);

// The account the demo service knows.
inline constexpr const char16_t* kDemoLogin = u"demo";
inline constexpr const char16_t* kDemoPassword = u"demo";
// Puts the demo account into an empty login; a login the user entered stays. True when set.
bool UseDemoAccount(TSession& s);
// The notice line ("colour=text") that says the program runs against the demo service.
QString DemoNotice();

// The three steps above; the demo account only when `demoMode`.
void Prepare(TSession& s, bool demoMode);

}  // namespace firstuse
