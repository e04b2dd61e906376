/*
 * Reads and extends the auto-send task file. ReadText decodes the file from Windows-1251, reading
 * a missing file as empty text. ParseTasks splits that text into lines, and ParseTaskLine splits
 * each line into TASM fields, restoring the "++" blanks. AddASTask checks the workbook path with
 * FileNameProblem, re-reads the file, puts NewTaskLine in front of the existing lines and writes
 * the result through QSaveFile. TaskRow picks the three fields the page lists.
 */
#include "messaging/autosend/AutoSendTasks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "model/Cp1251.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/TextRules.h"

namespace autosend {

namespace {

// The marker written for a space inside DT and FN. Unblank turns every "++" back into one space,
// so "a++b" reads as "a b".
const QString kBlank = QStringLiteral("++");

QString Unblank(const QString& field) {
    QString s = field;
    return s.replace(kBlank, QStringLiteral(" "));
}

bool ReadText(const QString& path, QString* text, QString* error) {
    QFile file(path);
    // A task file that does not exist yet is not an error: it reads as no text. ReadTasks then
    // returns no tasks, and AddASTask creates the file.
    if (!file.exists()) {
        text->clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("255=Не удалось прочитать список задач \"%1\": %2")
                     .arg(path, file.errorString());
        return false;
    }
    *text = cp1251::Decode(file.readAll());
    return true;
}

}  // namespace

QString TaskFilePath() { return paths::DataFolder() + QStringLiteral("/as.cfg"); }

TASM ParseTaskLine(const QString& line) {
    TASM t;
    const QStringList f = text::SplitDelimited(line, u'~');
    // Fields past the end of the line read as empty strings, so a short line still yields a task.
    auto at = [&](int i) { return i < f.size() ? f[i] : QString(); };
    t.ID = at(0);
    // A Status that is present but not a number sets Status to 0 and returns with only ID filled.
    // A line with a single field leaves Status as TASM initialises it.
    if (f.size() > 1 && !numbers::TextToInt(f[1], &t.Status)) {
        t.Status = 0;
        return t;
    }
    t.DT = Unblank(at(2));
    t.Delta = at(3);
    t.FN = Unblank(at(4));
    t.C1 = at(5);
    t.C2 = at(6);
    t.C3 = at(7);
    t.CDelta = at(8);
    return t;
}

std::vector<TASM> ParseTasks(const QString& text) {
    std::vector<TASM> tasks;
    for (const QString& line : text::SplitLines(text)) {
        // Lines that are empty after trimming are skipped, so a trailing line break adds no task.
        if (text::Trim(line).isEmpty()) continue;
        tasks.push_back(ParseTaskLine(line));
    }
    return tasks;
}

bool ReadTasks(const QString& path, std::vector<TASM>* tasks, QString* error) {
    QString text;
    if (!ReadText(path, &text, error)) return false;
    *tasks = ParseTasks(text);
    return true;
}

QString FileNameProblem(const QString& path) {
    // The checks run in this order and the first problem found is the one reported.
    if (path.isEmpty()) return QStringLiteral("имя файла не задано");
    if (path.contains(u'~')) return QStringLiteral("в имени файла есть знак \"~\"");
    if (path.contains(u'\n') || path.contains(u'\r'))
        return QStringLiteral("в имени файла есть перевод строки");
    if (path.contains(kBlank)) return QStringLiteral("в имени файла есть \"++\"");
    if (path.contains(QStringLiteral("+ ")) || path.contains(QStringLiteral(" +")))
        return QStringLiteral("в имени файла знак \"+\" стоит рядом с пробелом");
    if (path.startsWith(u'"')) return QStringLiteral("имя файла начинается с кавычки");
    for (QChar c : path) {
        if (c.unicode() < 0x20) return QStringLiteral("в имени файла есть управляющий символ");
    }
    if (!cp1251::CanEncode(path))
        return QStringLiteral("в имени файла есть символы вне кодировки Windows-1251");
    return {};
}

QString NewTaskLine(int lineCount, const TaskChoice& choice) {
    QString file = choice.file;
    // Spaces become "++" so the splitter, which also ends items at blanks, keeps the path as one
    // field. For example, lineCount 3, file "C:/a b.xls", indices 1, 2 and 0 and skip 1 give
    // "3~2~~~C:/a++b.xls~1~2~0~1".
    file.replace(QStringLiteral(" "), kBlank);
    return QString::number(lineCount) + QStringLiteral("~2~~~") + file + u'~' +
           QString::number(choice.recipients) + u'~' + QString::number(choice.text) + u'~' +
           QString::number(choice.time) + u'~' + QString::number(choice.skipRows);
}

bool AddASTask(const QString& path, const TaskChoice& choice, QString* error) {
    const QString problem = FileNameProblem(choice.file);
    if (!problem.isEmpty()) {
        *error = QStringLiteral(
                     "255=Файл \"%1\" нельзя добавить в задачи автоматической отправки:\n255=%2.\n"
                     "0=Переименуйте файл или перенесите его в другую папку.")
                     .arg(choice.file, problem);
        return false;
    }
    QString text;
    if (!ReadText(path, &text, error)) return false;
    QStringList lines = text::SplitLines(text);
    // The ID is the number of lines the file had when read, taken before the new line is put in
    // front, so the newest task stays on top.
    lines.prepend(NewTaskLine(static_cast<int>(lines.size()), choice));

    // The folder is made first so that a fresh data folder does not make the save fail. QSaveFile
    // replaces the task file only on commit, so any failure leaves the old file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(cp1251::Encode(text::JoinLines(lines))) < 0 || !file.commit()) {
        *error = QStringLiteral("255=Не удалось записать список задач \"%1\": %2")
                     .arg(path, file.errorString());
        return false;
    }
    return true;
}

// Status is shown as its number.
QStringList TaskRow(const TASM& task) { return {QString::number(task.Status), task.DT, task.FN}; }

}  // namespace autosend
