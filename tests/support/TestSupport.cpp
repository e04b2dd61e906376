/*
 * Implements the GoogleTest printers declared in the header, each quoting its text as UTF-8 so
 * Cyrillic stays readable, and the run's path helpers, which take both folders from environment
 * variables.
 */
#include "tests/support/TestSupport.h"

#include <QFile>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[';
    for (qsizetype i = 0; i < l.size(); ++i) {
        // A comma goes before every element except the first.
        if (i) *os << ", ";
        PrintTo(l[i], os);
    }
    *os << ']';
}

void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }

namespace testsupport {

QString BinFolder() { return qEnvironmentVariable("VESTREL_BIN"); }
QString DataFolder() { return qEnvironmentVariable("VESTREL_TEST_DATA"); }

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace testsupport
