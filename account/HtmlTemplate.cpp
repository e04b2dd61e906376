/*
 * Fills an HTML template by replacing each name of a name=value list with its HTML-escaped value,
 * then writes the result. FillHtmlText works on text alone; FillHtmlTemplate reads the template as
 * UTF-8, fills it, and saves through QSaveFile so the output file is replaced only on a successful
 * commit.
 */
#include "account/HtmlTemplate.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace account {
namespace {

QString HtmlValue(const QString& value) {
    // CRLF comes first in the alternatives so it becomes one <br>, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\r\n\u2028]"));
    QString escaped = value.toHtmlEscaped();
    // toHtmlEscaped leaves the apostrophe as it is, so it is escaped here for use inside
    // single-quoted attributes.
    escaped.replace(u'\'', QStringLiteral("&#39;"));
    escaped.replace(lineBreak, QStringLiteral("<br>"));
    return escaped;
}

}  // namespace

QString FillHtmlText(QString html, const LineList& pairs) {
    for (int i = 0; i < pairs.Count(); ++i) {
        const QString name = pairs.Name(i);
        // Pairs without a name are skipped.
        if (name.isEmpty()) continue;
        const QString value = HtmlValue(pairs.ValueFromIndex(i));
        qsizetype from = 0;
        for (;;) {
            // Matching is case-sensitive. Pairs apply in list order, so a later name can still
            // match text inserted by an earlier value.
            const qsizetype at = html.indexOf(name, from, Qt::CaseSensitive);
            if (at < 0) break;
            html.replace(at, name.size(), value);
            // The search resumes after the inserted value, so a value that contains its own name
            // is not replaced again.
            from = at + value.size();
        }
    }
    return html;
}

bool FillHtmlTemplate(const QString& templatePath, const QString& outputPath, const LineList& pairs,
                      QString* error) {
    // `error` may be null; the message is then dropped and only false is returned.
    auto fail = [error](const QString& message) {
        if (error) *error = message;
        return false;
    };
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly)) {
        return fail(QStringLiteral("Не удалось прочитать шаблон %1: %2")
                        .arg(templatePath, source.errorString()));
    }
    const QString html = FillHtmlText(QString::fromUtf8(source.readAll()), pairs);
    QSaveFile target(outputPath);
    // A failed open, write or commit all lead to the same message, carrying the save file's error
    // text.
    if (!target.open(QIODevice::WriteOnly) || target.write(html.toUtf8()) < 0 || !target.commit()) {
        return fail(QStringLiteral("Не удалось сохранить документ %1: %2")
                        .arg(outputPath, target.errorString()));
    }
    return true;
}

}  // namespace account
