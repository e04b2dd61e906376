// vestrel-cli resave FILE OUT: loads FILE with the program's reader and saves it to OUT with
// the program's writer.
#include <QFileInfo>

#include "model/TSession.h"
#include "tools/vestrel-cli/Command.h"

namespace {
cli::Registrar r{
    {"resave", "resave FILE OUT", [](const QStringList& a) {
         if (a.size() != 2) return cli::Fail(QStringLiteral("usage: resave FILE OUT"));
         TSession session;
         QStringList errors;
         session.OnError = [&](const QString& e) { errors << e; };
         if (session.LoadFromXML(a[0]) != 0)
             return cli::Fail(
                 QStringLiteral("cannot load %1: %2").arg(a[0], errors.join(QStringLiteral("; "))));
         const QFileInfo out(a[1]);
         session.SetSessionsFolder(out.absolutePath());
         if (session.Save(out.fileName()) != 0) return cli::Fail(errors.value(errors.size() - 1));
         return 0;
     }}};
}  // namespace
