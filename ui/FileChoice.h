#pragma once
// The file dialogs every import and export shares: the desktop's own dialog where the
// platform has one, else Qt's. Main thread only.
//
// Tests drive an import without a dialog: setNextAnswer() queues the paths (an empty one is a
// cancelled dialog) that the next calls return instead of showing it; Asked() records the
// titles, filters and folders the calls asked with.
#include <QList>
#include <QString>

class QWidget;

namespace ui {

class FileChoice {
public:
    // The chosen file's path, or "" when the user cancelled. `filter` is written as the
    // program writes its filters: "Name |*.ext|Other |*.*" (description, "|", patterns, ...);
    // `folder` is where the dialog starts (made when missing, so the dialog can open there).
    static QString Open(QWidget* parent, const QString& title, const QString& filter,
                        const QString& folder);
    // The same for the name of a file to write; the dialog asks before an existing file is
    // replaced, unless `askBeforeReplacing` is false (a command that writes into an existing
    // file, and asks its own question about it). Shares the queue of answers and the record of
    // what was asked with Open().
    static QString Save(QWidget* parent, const QString& title, const QString& filter,
                        const QString& folder, bool askBeforeReplacing = true);

    // "Name |*.ext|Other |*.*" as a Qt filter list ("Name (*.ext);;Other (*.*)").
    static QString QtFilter(const QString& filter);

    struct Asked {
        QString title;
        QString filter;
        QString folder;
    };
    static void setNextAnswer(const QString& path);
    static void clearAnswers();
    static const QList<Asked>& History();
};

}  // namespace ui
