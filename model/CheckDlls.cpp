/*
 * Lists the libraries the program needs and builds a message naming every one of them that is
 * missing from the program's Dll folder; the empty string means all are present. Each message line
 * is in the same "code=text" form used by the other message box texts.
 */
#include <QFileInfo>

#include "model/ProgramFolder.h"
#include "model/TSession.h"

const QStringList& TSession::RequiredDlls() {
    // Built once, on the first call, and shared by every later call.
    static const QStringList names{QStringLiteral("webcall.dll"),  QStringLiteral("webcallx.dll"),
                                   QStringLiteral("textseal.dll"), QStringLiteral("wordfill.dll"),
                                   QStringLiteral("invdoc.dll"),   QStringLiteral("invhtml.dll"),
                                   QStringLiteral("auxfive.dll"),  QStringLiteral("sumwords.dll")};
    return names;
}

QString TSession::CheckDlls() const {
    // Paths use "/" so the user can find the file the message names on this system.
    const QString folder = paths::ProgramFolder() + QStringLiteral("/Dll/");
    QStringList missing;
    for (const QString& name : RequiredDlls()) {
        const QString path = folder + name;
        // Only the file's existence is checked; a file that is present but cannot be loaded still
        // passes.
        if (!QFileInfo::exists(path)) missing << path;
    }
    if (missing.isEmpty()) return {};
    // The missing paths are joined with "; " into a single line between the heading and the
    // closing line.
    return QStringLiteral("0=Программе не удалось обнаружить необходимые файлы:\n255=") +
           missing.join(QStringLiteral("; ")) +
           QStringLiteral(
               "\n0=Выполнеие остановлено, приносим извинения и просим обратиться в службу "
               "поддержки");
}
