#include "ui/FileChoice.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace ui {

namespace {

QList<QString>& Queue() {
    static QList<QString> queue;
    return queue;
}

QList<FileChoice::Asked>& Log() {
    static QList<FileChoice::Asked> log;
    return log;
}

// Notes the call; true with the queued answer in *answer when a test queued one.
bool Answered(const FileChoice::Asked& asked, QString* answer) {
    Log().append(asked);
    if (Log().size() > 100) Log().removeFirst();
    if (Queue().isEmpty()) return false;
    *answer = Queue().takeFirst();
    return true;
}

}  // namespace

QString FileChoice::QtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        out << parts[i].trimmed() + QStringLiteral(" (") + patterns.trimmed() + u')';
    }
    return out.join(QStringLiteral(";;"));
}

QString FileChoice::Open(QWidget* parent, const QString& title, const QString& filter,
                         const QString& folder) {
    QString path;
    if (Answered({title, filter, folder, false}, &path)) return path;
    QDir().mkpath(folder);
    return QFileDialog::getOpenFileName(parent, title, folder, QtFilter(filter));
}

QString FileChoice::Save(QWidget* parent, const QString& title, const QString& filter,
                         const QString& folder) {
    QString path;
    if (Answered({title, filter, folder, true}, &path)) return path;
    QDir().mkpath(folder);
    return QFileDialog::getSaveFileName(parent, title, folder, QtFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void FileChoice::setNextAnswer(const QString& path) { Queue().append(path); }

void FileChoice::clearAnswers() {
    Queue().clear();
    Log().clear();
}

const QList<FileChoice::Asked>& FileChoice::History() { return Log(); }

}  // namespace ui
