#pragma once
// The named parameters of one request to the service, and the checks every script makes.
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace sandbox {

using Params = QHash<QString, QString>;

// The answer every script gives to a request it cannot serve (bad credentials, missing or
// malformed parameters): it has no "=" and is not "1", so the program reads it as a failure.
inline const QString kFailureAnswer = QStringLiteral("0");

inline bool HasAll(const Params& p, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (!p.contains(QLatin1String(n))) return false;
    return true;
}

// Items of a list parameter ("1;2;3;"): split at ";" and at blanks and control characters.
inline QStringList ListItems(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[;\\x00-\\x20]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

}  // namespace sandbox
