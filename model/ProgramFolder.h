#pragma once
#include <QString>

namespace paths {

// The program folder: $VESTREL_HOME when set, else the folder of the running executable.
// Always ends without a separator.
QString ProgramFolder();
// ProgramFolder() + "/Data/Sessions/"
QString SessionsFolder();
QString DllFolder();

}  // namespace paths
