#pragma once
#include <QString>

// Where the program finds its own files and keeps each user's data.
//
// Two layouts:
// - Program folder: $VESTREL_HOME is set, or the executables' folder holds a Data folder (the
//   build tree, a copy run from its folder). The data lives beside the program, as it always
//   has: Data/ (sessions, acts, as.cfg, fs, logs) and Reports/.
// - Installed (a package under /usr): the executables' folder is shared and read-only, so
//   each user's Data/ and Reports/ live in $XDG_DATA_HOME/vestrel (~/.local/share/vestrel)
//   and the logs in $XDG_STATE_HOME/vestrel (~/.local/state/vestrel), both private (0700).
namespace paths {

struct Folders {
    QString program;  // executables, Dll/, translations/
    QString user;     // holds Data/ and Reports/
    QString logs;
    bool installed = false;
};

// The layout for an executable in exeFolder with this environment ($VESTREL_HOME,
// $XDG_DATA_HOME, $XDG_STATE_HOME) and home folder. Pure: reads only whether
// exeFolder/Data exists.
Folders ResolveFolders(const QString& exeFolder, const QString& vestrelHome,
                       const QString& xdgDataHome, const QString& xdgStateHome,
                       const QString& home);

// The layout of this process. Paths end without a separator.
Folders Current();

// The program folder: $VESTREL_HOME when set, else the folder of the running executable
// (the installed /usr/bin entries are links into it).
QString ProgramFolder();
// ProgramFolder() + "/Dll/"
QString DllFolder();
// The user's Data folder: sessions, acts, as.cfg, the first-start marker.
QString DataFolder();
// DataFolder() + "/Sessions/"
QString SessionsFolder();
// Where spreadsheet reports are written.
QString ReportsFolder();
// Where the program's log is written.
QString LogFolder();
// Where file windows open first: the Data folder beside the program, or the user's home
// folder for an installed program (its Data folder is hidden among settings).
QString FilesFolder();

// Creates the user's folders (Data/Sessions, Data/Acts, the log folder); for an installed
// program the per-user folders (and missing XDG base folders) are made 0700. Returns false,
// with the reason in *error, when a folder cannot be made.
bool PrepareUserFolders(QString* error = nullptr);

}  // namespace paths
