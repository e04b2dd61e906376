#pragma once
// Filling an HTML document template (invoice or act) with name=value pairs.
#include <QString>

#include "model/LineList.h"

namespace account {

// Replaces, for each line of `pairs` in order, every occurrence of its name (the text before
// the first "=", matched case-sensitively) in `html` by its value. The value is HTML-escaped
// first (& < > " ') and its line breaks (CR LF, LF, CR, U+2028) become <br>. Replacement goes
// on after the inserted value, and a value holding a later line's name is replaced when that
// line's turn comes. Lines without a name are skipped.
QString FillHtmlText(QString html, const LineList& pairs);

// Reads the UTF-8 template at `templatePath`, fills it (FillHtmlText) and writes the result as
// UTF-8 over `outputPath`, whose folder must exist. False, with a message in *error (when
// given), if the template cannot be read or the output cannot be written; a failed write
// leaves any previous output file as it was.
bool FillHtmlTemplate(const QString& templatePath, const QString& outputPath, const LineList& pairs,
                      QString* error = nullptr);

}  // namespace account
