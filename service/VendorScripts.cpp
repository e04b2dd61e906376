/*
 * Builds script addresses from a base without trailing slashes. The base comes from the
 * mutex-guarded override when one is set, otherwise from the environment variable.
 */
#include "service/VendorScripts.h"

#include <QMutex>
#include <QMutexLocker>

namespace service {
namespace {

QMutex& OverrideMutex() {
    static QMutex m;
    return m;
}
QString& OverrideBase() {
    static QString base;
    return base;
}

QString WithoutTrailingSlash(QString s) {
    while (s.endsWith(u'/')) s.chop(1);
    return s;
}

}  // namespace

QString ScriptUrl(const QString& base, const QString& scriptName) {
    return WithoutTrailingSlash(base) + QString::fromUtf16(kScriptFolder) + scriptName;
}

QString ServiceBaseUrl() {
    {
        QMutexLocker lock(&OverrideMutex());
        if (!OverrideBase().isEmpty()) return OverrideBase();
    }
    return WithoutTrailingSlash(qEnvironmentVariable("VESTREL_SERVICE_URL"));
}

void SetServiceBaseUrl(const QString& base) {
    QMutexLocker lock(&OverrideMutex());
    OverrideBase() = WithoutTrailingSlash(base);
}

QString ServiceUrl(const QString& script) {
    const QString base = ServiceBaseUrl();
    // With no base known, the result is an empty URL rather than a bare script path.
    return base.isEmpty() ? QString() : ScriptUrl(base, script);
}

}  // namespace service
