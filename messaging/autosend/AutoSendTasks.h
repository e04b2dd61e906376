#pragma once
// The auto-send task file "Data/as.cfg": one task per line, newest first, nine fields between
// "~" (ID, Status, DT, Delta, FN, C1, C2, C3, CDelta), blanks inside DT and FN written as "++",
// Windows-1251, lines ended by CR LF. The outside auto-send module reads it and keeps Status, DT
// and Delta; the program lists the tasks and adds new ones.
//
// Pure functions and file operations; any thread (the page reads on the main thread: the file is
// small). Writes go through a temporary file renamed over the task file, and a new task is
// added to the file as it is at that moment, so a change the module made in between is kept.
#include <QString>
#include <QStringList>

#include <vector>

#include "model/Records.h"

namespace autosend {

// "<program folder>/Data/as.cfg".
QString TaskFilePath();

// One line as a task: fields by the list splitter of the whole system (items also end at
// blanks), "++" back to blanks in DT and FN; missing fields stay empty. A Status that is not a
// number stops the reading there: the fields before it are kept, the rest stay empty.
TASM ParseTaskLine(const QString& line);

// The tasks of the file's text, one per line in file order; blank lines are not tasks.
std::vector<TASM> ParseTasks(const QString& text);

// The tasks of the file at `path`; a missing file is no tasks. False, with *error, when the
// file exists and cannot be read.
bool ReadTasks(const QString& path, std::vector<TASM>* tasks, QString* error);

// What the new-task dialog chose: choice indices (0 "столбец не указан", k for the k-th listed
// column), the workbook's full path and the rows to skip at the top of the columns.
struct TaskChoice {
    int recipients = 0;
    int text = 0;
    int time = 0;
    QString file;
    int skipRows = 0;
};

// Why a workbook's path cannot be stored in the task file, or "" when it can. The file's format
// has no escape: "~" would split the line, a line break would split the file, "++" and a "+"
// next to a blank would not read back as written (blanks are stored as "++"), a character below
// U+0020 or a leading double quote would change how the splitter reads the field, and a
// character outside Windows-1251 would be lost.
QString FileNameProblem(const QString& path);

// The line of a new task added to a file of `lineCount` lines: the count as ID, Status 2,
// empty DT and Delta, the file with blanks as "++", the three indices, the rows to skip.
QString NewTaskLine(int lineCount, const TaskChoice& choice);

// Adds the task as the first line of the task file at `path` (created, with its folder, when
// missing), re-reading the file first. False, with *error (a message box text), when the file
// name is refused (FileNameProblem) or the task file cannot be read or written; the file is
// then unchanged.
bool AddASTask(const QString& path, const TaskChoice& choice, QString* error);

// A row of the page's task list: "Статус", "Время", "Файл".
QStringList TaskRow(const TASM& task);

}  // namespace autosend
