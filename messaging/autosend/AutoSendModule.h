#pragma once
// The outside auto-send module "VESTREL_ASM.exe" of the program folder: whether it runs (the
// process table, /proc on Linux), starting it detached and stopping it. The program only starts
// and stops it; the module reads the task file itself.
//
// Any thread; no state.
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <vector>

namespace autosend {

inline const QString kModuleName = QStringLiteral("VESTREL_ASM.exe");
inline const QString kModuleAlreadyRunning = QStringLiteral("0=Модуль уже запущен");

// "<program folder>/VESTREL_ASM.exe".
QString ModulePath();

// Processes of the system whose executable is named `name` exactly: the file the process runs
// (/proc/PID/exe), or, for a script run through its interpreter, the process's own name together
// with the script named first or second on its command line. Processes that cannot be looked
// at (another user's) count by their command line only.
std::vector<pid_t> RunningProcesses(const QString& name = kModuleName);

enum class StartOutcome {
    Started,
    AlreadyRunning,  // a process of that name runs: nothing is started
    Missing,         // no such file in the program folder
    Failed,          // the file is there but could not be started
};

struct StartResult {
    StartOutcome outcome = StartOutcome::Failed;
    QString message;  // the message box text; empty for Started
};

// Starts `program` detached in its own folder, unless a process of its file name runs. With
// $VESTREL_NO_OPEN set, nothing is started: "vestrel: start <program>" goes to the log and the
// outcome is Started.
StartResult StartModule(const QString& program = ModulePath());

// Asks every running process of the module's name that belongs to this user to end (SIGTERM).
// Returns how many were asked; *message (when given) gets the message box text.
int StopModule(const QString& name = kModuleName, QString* message = nullptr);

}  // namespace autosend
