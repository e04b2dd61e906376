#pragma once
// Real spreadsheet programs as readers of the workbooks we write: LibreOffice Calc converts a
// workbook to CSV headless, python3 with openpyxl reads fonts and values. Each is looked up, so
// a test can skip when its peer is not installed.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <string>

namespace testsupport {

// soffice of LibreOffice, or "" when not installed.
inline QString Soffice() { return QStandardPaths::findExecutable(QStringLiteral("soffice")); }

// The CSV export filter: field separator, text quote and character set as numbers (44 comma,
// 59 semicolon; 34 double quote; 76 UTF-8, 34 Windows-1251).
inline QString CsvFilter(int separator, int charset) {
    return QStringLiteral("csv:Text - txt - csv (StarCalc):%1,34,%2").arg(separator).arg(charset);
}

// Converts `files` to CSV (by default comma, double quote, UTF-8) into `outDir` with a private
// profile under `profileDir`; the CSV of "x.xlsx" is outDir/x.csv. False with the output in
// *log.
inline bool ConvertToCsv(const QStringList& files, const QString& outDir, const QString& profileDir,
                         QString* log, const QString& filter = CsvFilter(44, 76)) {
    QProcess convert;
    convert.setProcessChannelMode(QProcess::MergedChannels);
    convert.start(Soffice(),
                  QStringList{"-env:UserInstallation=" + QUrl::fromLocalFile(profileDir).toString(),
                              "--headless", "--norestore", "--convert-to", filter, "--outdir",
                              outDir}
                      << files);
    const bool finished = convert.waitForFinished(240000);
    *log = QString::fromUtf8(convert.readAll());
    return finished && convert.exitStatus() == QProcess::NormalExit && convert.exitCode() == 0;
}

// RFC 4180 records: quoted fields may hold commas, doubled quotes and line breaks.
inline QList<QStringList> ParseCsv(const QString& text) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            record << field;
            field.clear();
        } else if (ch == '\n' || ch == '\r') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            record << field;
            records << record;
            record.clear();
            field.clear();
        } else {
            field += ch;
        }
    }
    if (!field.isEmpty() || !record.isEmpty()) records << (record << field);
    return records;
}

// Whether the CSV records are the expected rows; a record may carry empty trailing fields
// beyond its row (the sheet's width). On a difference, *why names the first one.
inline bool SameRows(const QList<QStringList>& records, const QList<QStringList>& rows,
                     std::string* why) {
    if (records.size() != rows.size()) {
        *why = "rows: " + std::to_string(records.size()) + " instead of " +
               std::to_string(rows.size());
        return false;
    }
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QStringList shown = records[r];
        while (shown.size() > rows[r].size() && shown.last().isEmpty()) shown.removeLast();
        if (shown != rows[r]) {
            *why = "row " + std::to_string(r + 1) + ": \"" + shown.join('|').toStdString() +
                   "\" instead of \"" + rows[r].join('|').toStdString() + "\"";
            return false;
        }
    }
    return true;
}

// A python3 that imports openpyxl (the system one first: a user's environment may lack it),
// or "".
inline QString PythonWithOpenpyxl() {
    for (const QString& python :
         {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (python.isEmpty() || !QFileInfo(python).isExecutable()) continue;
        if (QProcess::execute(python, {"-c", "import openpyxl"}) == 0) return python;
    }
    return {};
}

}  // namespace testsupport
