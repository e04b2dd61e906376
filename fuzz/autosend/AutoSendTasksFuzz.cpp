// Feeds arbitrary bytes, as the Windows-1251 text of the auto-send task file, to the task
// reader and the page's rows; then takes the text as a workbook path and checks the rule the
// new-task dialog relies on: a path the file accepts (no FileNameProblem) reads back from the
// new task's line exactly as it was written, with its column choices and rows to skip.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "messaging/autosend/AutoSendTasks.h"
#include "model/Cp1251.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = cp1251::Decode(bytes);
    for (const TASM& task : autosend::ParseTasks(text))
        if (autosend::TaskRow(task).size() != 3) __builtin_trap();

    autosend::TaskChoice choice;
    choice.file = text;
    choice.recipients = size > 0 ? data[0] % 50 : 0;
    choice.text = size > 1 ? data[1] % 50 : 0;
    choice.time = size > 2 ? data[2] % 50 : 0;
    choice.skipRows = size > 3 ? data[3] : 0;
    if (!autosend::FileNameProblem(choice.file).isEmpty()) return 0;
    const TASM back = autosend::ParseTaskLine(autosend::NewTaskLine(7, choice));
    if (back.FN != choice.file || back.Status != 2 || back.ID != u"7") __builtin_trap();
    if (back.C1 != QString::number(choice.recipients) || back.C2 != QString::number(choice.text) ||
        back.C3 != QString::number(choice.time) ||
        back.CDelta != QString::number(choice.skipRows))
        __builtin_trap();
    return 0;
}
