/*
 * Two readings of the same stored text: the loader trims it before looking for "1", while the
 * settings row does not. Take " 1abc": it asks at start, but the row shows the box unticked with
 * "1abc" in it.
 */
#include "model/StartPassword.h"

#include "model/TextRules.h"

namespace startpassword {

bool AskedAtStart(const QString& PrgPswd) { return text::Trim(PrgPswd).startsWith(u'1'); }

QString Expected(const QString& PrgPswd) {
    QString stored = text::Trim(PrgPswd);
    if (stored.startsWith(u'1')) stored.remove(0, 1);
    return stored;
}

bool Unlocks(const QString& PrgPswd, const QString& typed) {
    return text::Trim(typed) == Expected(PrgPswd);
}

bool ShownAsAsked(const QString& PrgPswd) { return PrgPswd.startsWith(u'1'); }

QString ShownPassword(const QString& PrgPswd) { return PrgPswd.mid(1); }

QString FromCheckBox(bool checked, const QString& text) {
    return (checked ? QStringLiteral("1") : QStringLiteral("0")) + text::Trim(text);
}

// A ticked box with a blank password stores "0": checked with "  " gives "0".
QString FromPasswordBox(bool checked, const QString& text) {
    const QString typed = text::Trim(text);
    return FromCheckBox(checked && !typed.isEmpty(), typed);
}

}  // namespace startpassword
