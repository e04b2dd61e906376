// Writes the program's logo, as the windows draw it, into the icon theme's size folders:
//   vestrel-render-icons OUTDIR SIZE...   ->   OUTDIR/<S>x<S>/apps/org.vestrel.Vestrel.png
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

#include "app/Pictures.h"

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");  // a build step: no display
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: vestrel-render-icons OUTDIR SIZE...\n");
        return 2;
    }
    for (int i = 2; i < args.size(); ++i) {
        const int size = args[i].toInt();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[1]).arg(size);
        if (size <= 0 || !QDir().mkpath(folder) ||
            !pictures::Logo(size).save(folder + QStringLiteral("/org.vestrel.Vestrel.png"),
                                       "PNG")) {
            std::fprintf(stderr, "vestrel-render-icons: %s: not written\n",
                         qPrintable(args[i]));
            return 1;
        }
    }
    return 0;
}
