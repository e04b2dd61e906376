/*
 * Builds a throwaway program folder for one test and points VESTREL_HOME at it until the fixture
 * is destroyed, when the earlier value comes back. The constructor lays out Dll/ with an empty
 * file for each name from TSession::RequiredDlls() that the test did not ask to leave out, plus
 * the Data/fs marker unless a first start is wanted. The session helpers all address last.vsx
 * under paths::SessionsFolder() and create that folder before writing.
 */
#include "ProgramFolderFixture.h"

#include <QDir>
#include <QFile>

#include "model/ProgramFolder.h"
#include "model/TSession.h"

ProgramFolderFixture::ProgramFolderFixture(const QStringList& missingDlls, bool firstStart)
    : previousHome_(qgetenv("VESTREL_HOME")) {
    qputenv("VESTREL_HOME", dir_.path().toUtf8());
    QDir root(dir_.path());
    root.mkpath(QStringLiteral("Dll"));
    root.mkpath(QStringLiteral("Data"));
    for (const QString& name : TSession::RequiredDlls()) {
        if (missingDlls.contains(name)) continue;
        QFile f(root.filePath(QStringLiteral("Dll/") + name));
        // Opening for writing creates the file at zero length; nothing needs to be written into
        // it.
        f.open(QIODevice::WriteOnly);
    }
    if (!firstStart) {
        QFile marker(root.filePath(QStringLiteral("Data/fs")));
        marker.open(QIODevice::WriteOnly);
    }
}

ProgramFolderFixture::~ProgramFolderFixture() {
    // A variable that was set but empty is also unset here, since qgetenv cannot tell it apart
    // from an unset one.
    if (previousHome_.isEmpty())
        qunsetenv("VESTREL_HOME");
    else
        qputenv("VESTREL_HOME", previousHome_);
}

QString ProgramFolderFixture::SessionFile() const {
    return paths::SessionsFolder() + QStringLiteral("last.vsx");
}

void ProgramFolderFixture::WriteSessionWithPassword(const QString& prgPswd) {
    QDir().mkpath(paths::SessionsFolder());
    TSession session;
    session.PrgPswd = prgPswd;
    session.Save(QStringLiteral("last.vsx"));
}

void ProgramFolderFixture::WriteRaw(const QByteArray& bytes) {
    QDir().mkpath(paths::SessionsFolder());
    QFile f(SessionFile());
    // Truncate keeps a shorter byte array from leaving the tail of an earlier, longer file behind.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

QByteArray ProgramFolderFixture::ReadRaw() const {
    QFile f(SessionFile());
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<TSession> ProgramFolderFixture::LoadBack(int* result) const {
    auto session = std::make_unique<TSession>();
    // Load is handed the sessions folder rather than SessionFile().
    const int r = session->Load(paths::SessionsFolder(), 0);
    if (result) *result = r;
    return session;
}
