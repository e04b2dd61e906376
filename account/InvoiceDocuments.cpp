/*
 * Turns a session plus an invoice or act into placeholder pairs, one "name=value" line each. It
 * hands them to one of two writers: wordfill.dll's Execute, which gets all pairs as one text, or
 * FillHtmlTemplate. Both writers take their template from the Dll folder and report through
 * DocumentResult, whose path is set before anything can fail. Each value is folded onto one line
 * first, so it cannot split into extra pairs.
 */
#include "account/InvoiceDocuments.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>

#include "account/HtmlTemplate.h"
#include "account/Invoices.h"
#include "messaging/webcall/WebRequest.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/TSession.h"
#include "model/TextRules.h"

namespace account {
namespace {

// A value stays on its own line of the pairs text.
QString OneLine(QString value) {
    // The alternation tries "\r\n" first, so a CR LF pair becomes one U+2028 rather than two;
    // FillHtmlText later turns U+2028 into <br>.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\r\n]"));
    return value.replace(lineBreak, QStringLiteral("\u2028"));
}

void AddPair(LineList& pairs, const char* name, const QString& value) {
    // The names hold no "=", so the name ends at the first "=" and any "=" inside the value stays
    // part of the value.
    pairs.Add(QLatin1String(name) + u'=' + OneLine(value));
}

QString ClientName(const TSession& s) { return s.ClientName.isEmpty() ? s.Login : s.ClientName; }

}  // namespace

QString DefaultInvoiceText() {
    return QStringLiteral(
        "Доступ к программному приложению (Сервису) по передаче данных по каналам связи");
}

void EnsureInvoiceText(TInvoice& invoice) {
    if (invoice.Text.isEmpty()) invoice.Text = DefaultInvoiceText();
}

QString PrintedSmsCount(const QString& smsCnt) {
    int n = 0;
    // A text TextToInt cannot read comes back unchanged; otherwise "5" or "0" gives "1" while "50"
    // stays "50".
    if (!numbers::TextToInt(smsCnt, &n)) return smsCnt;
    return n > 10 ? smsCnt : QStringLiteral("1");
}

LineList InvoicePlaceholders(const TSession& session, const TInvoice& invoice,
                             const QString& amountInWords) {
    LineList pairs;
    AddPair(pairs, "[No]", invoice.No);
    AddPair(pairs, "[Date]", datetime::DateToText(invoice.Date_in));
    AddPair(pairs, "[ClientName]", ClientName(session));
    AddPair(pairs, "[Treaty]", session.Treaty);
    AddPair(pairs, "[SmsCnt]", PrintedSmsCount(invoice.SmsCnt));
    AddPair(pairs, "[Summ]", invoice.Summ);
    // Only the exact text "0" makes the price the whole sum; any other text, "0,00" included, is
    // printed as it stands.
    AddPair(pairs, "[Price]", invoice.SmsPrice == u"0" ? invoice.Summ : invoice.SmsPrice);
    AddPair(pairs, "[Text]", invoice.Text.isEmpty() ? DefaultInvoiceText() : invoice.Text);
    AddPair(pairs, "[SSumm]", amountInWords);
    return pairs;
}

LineList ActPlaceholders(const TSession& session, const TAct& act, const QString& caption,
                         const QString& amountInWords) {
    LineList pairs;
    AddPair(pairs, "[N]", caption);
    AddPair(pairs, "[ms]", act.ms);
    AddPair(pairs, "[sms_sent]", act.sms_sent);
    AddPair(pairs, "[c_name]", ClientName(session));
    AddPair(pairs, "[c_n_treary]", session.Treaty);
    AddPair(pairs, "[inn]", session.inn);
    AddPair(pairs, "[ogrn]", session.ogrn);
    AddPair(pairs, "[a1]", session.a1);
    AddPair(pairs, "[a2]", session.a2);
    AddPair(pairs, "[date_start]", act.date_start);
    AddPair(pairs, "[date_end]", act.date_end);
    AddPair(pairs, "[phone]", session.phone);
    AddPair(pairs, "[msp]", amountInWords);
    return pairs;
}

QString SafeFileName(const QString& name) {
    // Control characters, DEL, "/", "\" and < > : " | ? * each become "_".
    static const QRegularExpression special(QStringLiteral("[\\x00-\\x1F\\x7F/\\\\<>:\"|?*]"));
    QString safe = QString(name).replace(special, QStringLiteral("_"));
    // No hidden file ("."), and nothing Windows would trim.
    for (qsizetype i = 0; i < safe.size() && safe[i] == u'.'; ++i) safe[i] = u'_';
    while (!safe.isEmpty() && (safe.endsWith(u' ') || safe.endsWith(u'.'))) safe.chop(1);
    // The length cut comes after trimming. Example: "..a." has its leading dots made "_" and its
    // trailing dot chopped, giving "__a"; "..." gives "___".
    safe = safe.left(120);
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

QString InvoiceDocumentName(const TInvoice& invoice) {
    return SafeFileName(invoice.No + u'_' + datetime::DateToText(invoice.Date_in));
}

QString ActsFolder() {
    const QString folder = paths::DataFolder() + QStringLiteral("/Acts");
    QDir().mkpath(folder);
    return folder;
}

QString AmountInWords(const QString& amount) {
    using RealToRouble = void (*)(char16_t**, long double);
    void* lib = webrequest::LoadLib(QStringLiteral("sumwords.dll"));
    auto fn = reinterpret_cast<RealToRouble>(webrequest::GetLibProc(lib, "RealToRouble"));
    // A library lacking the export yields an empty text rather than an error.
    if (!fn) return {};
    QString t = text::Trim(amount);
    t.replace(u',', u'.');
    bool ok = false;
    double value = t.toDouble(&ok);
    // An unreadable or infinite amount is spelled as 0 rather than refused; "12,50" reads as 12.5.
    if (!ok || !std::isfinite(value)) value = 0;
    char16_t* result = nullptr;
    fn(&result, static_cast<long double>(value));
    return webrequest::TakeWideString(result);
}

DocumentResult WriteWordDocument(const QString& templateName, const QString& outputPath,
                                 const LineList& pairs) {
    void* lib = webrequest::LoadLib(QStringLiteral("wordfill.dll"));
    void* execute = webrequest::GetLibProc(lib, "Execute");
    DocumentResult r;
    // Set first so the caller can log which document failed even when the export is missing.
    r.path = outputPath;
    if (!execute) {
        r.detail = QStringLiteral("wordfill.dll has no Execute");
        return r;
    }
    // Execute leaves the result as it was (empty) on success, else the reason.
    r.detail = webrequest::CallTextExport(execute, paths::DllFolder() + templateName, outputPath,
                                          pairs.Text());
    r.ok = r.detail.isEmpty();
    return r;
}

DocumentResult WriteHtmlDocument(const QString& templateName, const QString& outputPath,
                                 const LineList& pairs) {
    DocumentResult r;
    r.path = outputPath;
    // ok is exactly FillHtmlTemplate's result, and its error text goes straight into detail.
    r.ok = FillHtmlTemplate(paths::DllFolder() + templateName, outputPath, pairs, &r.detail);
    return r;
}

}  // namespace account
