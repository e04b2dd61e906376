#pragma once
// The file-open dialog every import shares and the file-save dialog of the exports: the
// desktop's own dialog where the platform has one, else Qt's. Main thread only.
//
// Tests drive an import or export without a dialog: setNextAnswer() queues the paths (an empty
// one is a cancelled dialog) that the next calls of either kind return instead of showing it;
// History() records the titles, filters and folders the calls asked with.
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

    // The same for a file to write: the path the user gave, or "" when the user cancelled.
    // An existing file is not questioned here: the command that writes asks its own question.
    static QString Save(QWidget* parent, const QString& title, const QString& filter,
                        const QString& folder);

    // "Name |*.ext|Other |*.*" as a Qt filter list ("Name (*.ext);;Other (*.*)").
    static QString QtFilter(const QString& filter);

    struct Asked {
        QString title;
        QString filter;
        QString folder;
        bool save = false;  // asked by Save
    };
    static void setNextAnswer(const QString& path);
    static void clearAnswers();
    static const QList<Asked>& History();
};

}  // namespace ui
