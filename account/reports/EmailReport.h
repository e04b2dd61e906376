#pragma once
// The e-mail list of the reports section built from the e-mail message records
// (TSession::SEmlMessages, one record per run of an e-mail mailing, lines address=code).
// Nothing is marked on the contacts: a line names an address, not a phone. Pure; the session
// is only read.
#include <vector>

#include "account/reports/ReportRows.h"
#include "messaging/MessagePeriod.h"

class TSession;

namespace reports {

struct EmailReport {
    // Columns Дата, Адрес, Статус, Отправитель, EML, Текст: the address goes in `phone`, the
    // sender in `sign`, one letter in `sms`.
    std::vector<ReportRow> rows;
    int errors = 0;  // rows whose code is "0", "5", "6" or not a known one
};

// Every record of the period, in list order, its lines from the last to the first; a line
// with a blank address is left out. The status is the word of the line's code (an empty
// value reads "0", a longer one "2"); the icon 1 for codes 1 to 4, 4 for the others, which
// count as errors. The text is the record's with every "++" made "%".
EmailReport BuildEmailReport(const TSession& session, const messaging::MessagePeriod& period);

}  // namespace reports
