// vestrel-cli demo OUT: a session file of demo data (the sandbox service's demo account) that
// the program opens.
#include <QFileInfo>

#include "model/TSession.h"
#include "tools/vestrel-cli/Command.h"
#include "tools/vestrel-cli/commands/DemoData.h"

namespace {
cli::Registrar r{{"demo", "demo OUT", [](const QStringList& a) {
                      if (a.size() != 1) return cli::Fail(QStringLiteral("usage: demo OUT"));
                      TSession session;
                      QString error;
                      session.OnError = [&](const QString& e) { error = e; };
                      demo::Fill(session, demo::Size{});
                      const QFileInfo out(a[0]);
                      session.SetSessionsFolder(out.absolutePath());
                      if (session.Save(out.fileName()) != 0) return cli::Fail(error);
                      return 0;
                  }}};
}  // namespace
