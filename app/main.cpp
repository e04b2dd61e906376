// The program entry: Russian translations and locale, the loader TForm3 (which owns the
// session) and the main window TForm1, the in-process demo service when no service URL is
// configured, and the ways the program ends: closing the main window, a failed start, the end
// of the desktop session and SIGTERM/SIGINT (the last two save exactly as closing does).
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QTranslator>

#include "app/DemoService.h"
#include "app/ScreenshotTour.h"
#include "app/TForm1.h"
#include "app/TForm3.h"
#include "app/TerminationSignals.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vestrel"));
    QApplication::setOrganizationName(QStringLiteral("Vestrel"));
    // The loader and the main window end the program themselves (after saving).
    QApplication::setQuitOnLastWindowClosed(false);

    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                            QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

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

    app::ScreenshotTour::StartIfRequested(mainWindow, &loader);
    loader.show();
    return QApplication::exec();
}
