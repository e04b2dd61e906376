#pragma once
// A temporary program folder for one test ($VESTREL_HOME): the helper files of Dll/ (empty
// files are enough for the start check), Data/fs so the first-start window stays away unless
// a test wants it, and helpers to write and read the session file.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TSession;

class ProgramFolderFixture {
public:
    explicit ProgramFolderFixture(const QStringList& missingDlls = {}, bool firstStart = false);
    ~ProgramFolderFixture();

    QString Path() const { return dir_.path(); }
    QString SessionFile() const;
    // Writes a session whose only non-default field is PrgPswd.
    void WriteSessionWithPassword(const QString& prgPswd);
    void WriteRaw(const QByteArray& bytes);
    QByteArray ReadRaw() const;
    // Loads the session file into a fresh session (result of TSession::Load in *result).
    std::unique_ptr<TSession> LoadBack(int* result = nullptr) const;

private:
    QTemporaryDir dir_;
    QByteArray previousHome_;
};
