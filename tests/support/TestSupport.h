#pragma once
// Included by every GoogleTest file: readable QString output and paths of the test run.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

// GoogleTest finds these by argument-dependent lookup, so Cyrillic shows in failures.
void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QStringList& l, std::ostream* os);
void PrintTo(const QByteArray& b, std::ostream* os);

namespace testsupport {

// The program folder of the build (bin/) and tests/data of the source tree.
QString BinFolder();
QString DataFolder();
// Reads a whole file; empty when missing.
QByteArray ReadFile(const QString& path);

}  // namespace testsupport
