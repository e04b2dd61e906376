#pragma once
// The start password kept in TSession::PrgPswd: "1" + password asks for the password at start,
// "0" + password keeps it without asking. The loader compares what is typed; the settings row
// "Защита программы" shows and rebuilds the stored text.
#include <QString>

namespace startpassword {

// The loader's reading: the trimmed text begins with "1".
bool AskedAtStart(const QString& PrgPswd);
// The password the loader expects: PrgPswd trimmed, without its leading "1" when it has one.
QString Expected(const QString& PrgPswd);
// Whether `typed` (trimmed) unlocks the program. An empty expected password is unlocked by an
// empty box.
bool Unlocks(const QString& PrgPswd, const QString& typed);

// The settings row's reading: the check box is checked when PrgPswd begins with "1" (not
// trimmed), and the box shows PrgPswd without its first character.
bool ShownAsAsked(const QString& PrgPswd);
QString ShownPassword(const QString& PrgPswd);

// Ticking the check box: "1" or "0" by the box, + the trimmed text, empty or not.
QString FromCheckBox(bool checked, const QString& text);
// Editing or leaving the box, and closing the program: "1" + the trimmed text when that text is
// not empty and the check box is checked, otherwise "0" + the trimmed text.
QString FromPasswordBox(bool checked, const QString& text);

}  // namespace startpassword
