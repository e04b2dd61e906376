// The program entry: Russian translations and locale, the loader TForm3 (which owns the
// session) and the main window TForm1, the in-process demo service when no service URL is
// configured, and the ways the program ends: closing the main window, a failed start, the end
// of the desktop session and SIGTERM/SIGINT (the last two save exactly as closing does).
// Before any of it: the user's data folders, the log, and one program per data folder.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSessionManager>
#include <QTranslator>

#include "app/DemoService.h"
#include "app/LogFile.h"
#include "app/ScreenshotTour.h"
#include "app/SingleInstance.h"
#include "app/TForm1.h"
#include "app/TForm3.h"
#include "app/TerminationSignals.h"
#include "model/ProgramFolder.h"

namespace {

// The Russian texts of Qt's own dialogs (file windows, message box buttons): the copy
// installed with the program first, then Qt's.
void LoadQtTranslations(QTranslator& translator) {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    for (const QString& folder : {paths::ProgramFolder() + QStringLiteral("/translations"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QApplication::installTranslator(&translator);
            return;
        }
    }
}

// Brings the program's front window forward: a dialog open over it, else the main window
// once shown, else the loader.
void BringForward(QWidget& mainWindow, QWidget& loader) {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = mainWindow.isVisible() ? &mainWindow : &loader;
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vestrel"));
    QApplication::setOrganizationName(QStringLiteral("Vestrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vestrel.Vestrel"));
    // The loader and the main window end the program themselves (after saving).
    QApplication::setQuitOnLastWindowClosed(false);

    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTranslator qtTranslations;
    LoadQtTranslations(qtTranslations);

    QString folderError;
    if (!paths::PrepareUserFolders(&folderError)) {
        qCritical("vestrel: the data folder cannot be made: %s", qUtf8Printable(folderError));
        QMessageBox::critical(nullptr, QStringLiteral("Vestrel"),
                              QStringLiteral("Не удалось создать папку данных программы:\n") +
                                  folderError);
        return 1;
    }
    app::LogFile log(paths::LogFolder());

    app::SingleInstance instance(paths::DataFolder());
    switch (instance.Take()) {
        case app::SingleInstance::Claim::First:
            break;
        case app::SingleInstance::Claim::AnotherShown:
            qInfo("vestrel: already running on %s; its window was brought forward",
                  qUtf8Printable(paths::DataFolder()));
            return 0;
        case app::SingleInstance::Claim::AnotherSilent:
            qWarning("vestrel: another start holds %s and does not answer",
                     qUtf8Printable(paths::DataFolder()));
            QMessageBox::warning(nullptr, QStringLiteral("Vestrel"),
                                 QStringLiteral("Программа уже запущена и не отвечает.\n"
                                                "Дождитесь её окна или завершите её."));
            return 1;
    }

    app::DemoService demo;
    const bool demoMode = demo.StartWhenNoServiceConfigured();

    TForm3 loader;
    TForm1 mainWindow(loader.Session());
    mainWindow.SetDemoMode(demoMode);
    loader.SetMainWindow(&mainWindow);
    mainWindow.SetTranslit(&loader.Translit());

    QObject::connect(&loader, &TForm3::programEnd, &app,
                     [](int code) { QCoreApplication::exit(code); });
    QObject::connect(&mainWindow, &TForm1::closed, &loader, [&loader] { loader.EndProgram(0); });

    // Logging out of the desktop: save as closing would, the session manager ends us.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainWindow,
                     [&mainWindow](QSessionManager&) {
                         if (mainWindow.isVisible()) mainWindow.SaveLikeClosing();
                     });
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &app,
                     [&loader, &mainWindow](int) {
                         if (mainWindow.isVisible())
                             mainWindow.close();  // saves, then ends through closed()
                         else
                             loader.EndProgram(0);  // nothing changed yet: nothing to save
                     });

    QObject::connect(&instance, &app::SingleInstance::showRequested, &mainWindow,
                     [&mainWindow, &loader] {
                         qInfo("vestrel: a later start asked for the window");
                         BringForward(mainWindow, loader);
                     });

    app::ScreenshotTour::StartIfRequested(mainWindow, &loader);
    loader.show();
    return QApplication::exec();
}
