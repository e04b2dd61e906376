#pragma once
// Printed invoices and acts: the placeholder pairs of each document, the safe file names in
// Data/Acts, the amount in words from sumwords.dll and the Word document from wordfill.dll
// (both loaded from the program's Dll folder at the moment of use), and the HTML document.
#include <QString>

#include "model/LineList.h"
#include "model/Records.h"
#include "model/TInvoice.h"

class TSession;

namespace account {

// The purpose an invoice without one is printed with (and keeps afterwards).
QString DefaultInvoiceText();
// Gives an invoice with an empty Text the default purpose.
void EnsureInvoiceText(TInvoice& invoice);

// The pairs "[No]=", "[Date]=", "[ClientName]=", "[Treaty]=", "[SmsCnt]=", "[Summ]=",
// "[Price]=", "[Text]=", "[SSumm]=" in this order. A line break inside a value becomes U+2028
// (a line break of both documents), so no value can start a pair of its own.
LineList InvoicePlaceholders(const TSession& session, const TInvoice& invoice,
                             const QString& amountInWords);
// "[N]=" (the row caption), "[ms]=", "[sms_sent]=", "[c_name]=", "[c_n_treary]=", "[inn]=",
// "[ogrn]=", "[a1]=", "[a2]=", "[date_start]=", "[date_end]=", "[phone]=", "[msp]=".
LineList ActPlaceholders(const TSession& session, const TAct& act, const QString& caption,
                         const QString& amountInWords);
// "[SmsCnt]=": the count when it is a number above 10, "1" for a number up to 10, the text
// unchanged when it is not a number.
QString PrintedSmsCount(const QString& smsCnt);

// One file name made from service data: every character a path or a file system could read
// specially ("/", "\", control characters, < > : " | ? *) and the leading dots (a hidden file,
// "..") become "_", trailing blanks and dots go, an empty name becomes "_" and the name is kept
// to 120 characters. The result never leaves the folder it is put in.
QString SafeFileName(const QString& name);
// No + "_" + the date, made safe.
QString InvoiceDocumentName(const TInvoice& invoice);
// The program folder's Data/Acts (made when missing).
QString ActsFolder();

// The amount in words by sumwords.dll's RealToRouble of `amount` ("." or "," as the decimal
// point; an unreadable text is 0). Throws webrequest::DllLoadingError when the library cannot
// be loaded; empty when the export is missing.
QString AmountInWords(const QString& amount);

// The outcome of writing one document.
struct DocumentResult {
    bool ok = false;
    QString path;    // the document written
    QString detail;  // what went wrong, for the log (the user sees the document's message)
};
// A Word 2003 XML document by wordfill.dll's Execute from the template `templateName` of the
// Dll folder into `outputPath`. Throws webrequest::DllLoadingError when the library cannot be
// loaded; a missing export or a text Execute gives back is a failure.
DocumentResult WriteWordDocument(const QString& templateName, const QString& outputPath,
                                 const LineList& pairs);
// The HTML document from the template `templateName` of the Dll folder (FillHtmlTemplate).
DocumentResult WriteHtmlDocument(const QString& templateName, const QString& outputPath,
                                 const LineList& pairs);

}  // namespace account
