#pragma once
// One running program per data folder. Two programs on one session file would each save
// their own copy over the other's, so a second start only asks the running one to bring its
// window forward and ends.
//
// The first start takes a lock file in the data folder (QLockFile: a lock left by a program
// that died is taken over) and listens on a local socket named after the folder; a later
// start finds the lock taken, connects to the socket and says "show".
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace app {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim { First, AnotherShown, AnotherSilent };
    Q_ENUM(Claim)
    // First: this process is the one for the folder and now listens for later starts (or
    // the lock cannot be made at all, which is logged: the program then runs unguarded).
    // AnotherShown: a program already runs on the folder and was asked to show its window.
    // AnotherSilent: the lock is held but its holder did not answer within the wait.
    Claim Take(int waitMs = 5000);

    // The local socket for a data folder, per user and per folder: a path in
    // $XDG_RUNTIME_DIR, or a name (Qt puts it in the temporary folder).
    static QString ServerName(const QString& dataFolder);

signals:
    // A later start asked for the window.
    void showRequested();

private:
    Claim Listen(const QString& name);
    void Accept();

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace app
