/*
 * Shows file dialogs unless a test has queued answers. Open and Save both go first through
 * Answered, which records the request and returns the oldest queued path, if there is one. The
 * queue and the record are function-local statics that both calls share until clearAnswers empties
 * them.
 */
#include "ui/FileChoice.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include <optional>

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

// Records what a dialog was asked with; the queued answer, when a test queued one.
std::optional<QString> Answered(const QString& title, const QString& filter,
                                const QString& folder) {
    Log().append({title, filter, folder});
    // The record keeps only the latest 100 requests; each new one past that drops the oldest.
    if (Log().size() > 100) Log().removeFirst();
    if (!Queue().isEmpty()) return Queue().takeFirst();
    return std::nullopt;
}

}  // namespace

QString FileChoice::QtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Example: "Texts |*.txt;*.csv|All |*.*" gives "Texts (*.txt *.csv);;All (*.*)"; a trailing
    // description with no patterns after it is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        out << parts[i].trimmed() + QStringLiteral(" (") + patterns.trimmed() + u')';
    }
    return out.join(QStringLiteral(";;"));
}

QString FileChoice::Open(QWidget* parent, const QString& title, const QString& filter,
                         const QString& folder) {
    // A queued answer returns before the folder is made, so a queued call creates no folder.
    if (auto queued = Answered(title, filter, folder)) return *queued;
    QDir().mkpath(folder);
    return QFileDialog::getOpenFileName(parent, title, folder, QtFilter(filter));
}

QString FileChoice::Save(QWidget* parent, const QString& title, const QString& filter,
                         const QString& folder, bool askBeforeReplacing) {
    if (auto queued = Answered(title, filter, folder)) return *queued;
    QDir().mkpath(folder);
    return QFileDialog::getSaveFileName(
        parent, title, folder, QtFilter(filter), nullptr,
        askBeforeReplacing ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
}

void FileChoice::setNextAnswer(const QString& path) { Queue().append(path); }

void FileChoice::clearAnswers() {
    Queue().clear();
    Log().clear();
}

const QList<FileChoice::Asked>& FileChoice::History() { return Log(); }

}  // namespace ui
