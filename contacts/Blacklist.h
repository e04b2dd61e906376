#pragma once
// The blacklist window's texts. The blacklist's rules (which phones are blacklisted, setting
// and clearing the flag on every copy) are model/Blacklist.h.
#include <QString>

namespace contacts {

// The blacklist window's caption: " " + application title + " :: Черный список".
QString BlacklistCaption(const QString& applicationTitle);
// The list frame's caption: " Контакты [rows/checked]: ".
QString BlacklistCounter(int rows, int checked);

}  // namespace contacts
