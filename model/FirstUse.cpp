/*
 * Prepares a loaded session in order: first-run content, then clearing a login that holds a web
 * page, then, in demo mode only, giving an empty login the demo account.
 */
#include "model/FirstUse.h"

#include "model/TSession.h"

namespace firstuse {

bool DropWebPageLogin(TSession& s) {
    if (!s.Login.contains(QLatin1String("<!DOCTYPE"))) return false;
    s.Login.clear();
    s.Pswd.clear();
    return true;
}

bool UseDemoAccount(TSession& s) {
    if (!s.Login.isEmpty()) return false;
    s.Login = QString::fromUtf16(kDemoLogin);
    s.Pswd = QString::fromUtf16(kDemoPassword);
    return true;
}

QString DemoNotice() {
    return QStringLiteral(
        "1=Программа работает в демо-режиме: сообщения уходят во встроенный учебный сервис и "
        "никому не доставляются");
}

void Prepare(TSession& s, bool demoMode) {
    s.InitLoading();
    // Dropping comes first so that a cleared login can then receive the demo account.
    DropWebPageLogin(s);
    if (demoMode) UseDemoAccount(s);
}

}  // namespace firstuse
