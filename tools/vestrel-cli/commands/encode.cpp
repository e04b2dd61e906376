// vestrel-cli encode XMLFILE OUT: a UTF-8 XML text written as a session file, encoded exactly
// as the program's writer encodes. A text that is not well-formed XML (an empty one included)
// is refused with the reason, and nothing is written.
#include <QFile>

#include "model/SessionFileText.h"
#include "model/SessionXmlReader.h"
#include "tools/vestrel-cli/Command.h"

namespace {
cli::Registrar r{{"encode", "encode XMLFILE OUT", [](const QStringList& a) {
                      if (a.size() != 2)
                          return cli::Fail(QStringLiteral("usage: encode XMLFILE OUT"));
                      QFile in(a[0]);
                      if (!in.open(QIODevice::ReadOnly))
                          return cli::Fail(
                              QStringLiteral("cannot read %1: %2").arg(a[0], in.errorString()));
                      QByteArray bytes = in.readAll();
                      if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
                      // What the program could not read is refused rather than encoded.
                      XmlDocument check(bytes);
                      const QString notXml = check.Check();
                      if (!notXml.isEmpty())
                          return cli::Fail(QStringLiteral("%1 is not XML: %2").arg(a[0], notXml));
                      const QByteArray file = sessionfile::EncodeXmlText(QString::fromUtf8(bytes));
                      QString error;
                      if (!sessionfile::WriteFile(a[1], file, &error)) return cli::Fail(error);
                      return 0;
                  }}};
}  // namespace
