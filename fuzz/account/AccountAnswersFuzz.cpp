// Feeds arbitrary bytes, read as UTF-8 as the web library hands answers over, to the parsers
// of the account check and of the gateways' answers, and applies the parsed account data to
// a session.
#include <QString>

#include <cstddef>
#include <cstdint>

#include "account/AccountAnswers.h"
#include "account/Invoices.h"
#include "account/SupportRequests.h"
#include "messaging/gateways/GatewayProtocol.h"
#include "model/LineList.h"
#include "model/TSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString answer =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const account::AccountData d = account::ParseAccountAnswer(answer);
    // Every field reached before the outcome: a done answer has them all.
    if (d.outcome == account::kCheckDone && !(d.Login && d.Signs && d.Treaty && d.requisites))
        __builtin_trap();
    static TSession session;
    static LineList notices;
    notices.Clear();
    account::ApplyAccountData(session, nullptr, notices, d);
    const account::InvoiceAnswer inv = account::ParseInvoiceAnswer(answer, 0);
    if (!inv.replace && (!inv.invoices.empty() || !inv.acts.empty())) __builtin_trap();
    account::ParseTicketAnswer(answer);
    // The order, recall, support request and signature answers: a number or a refusal.
    if (const auto n = account::PositiveNumber(answer); n && *n < 1) __builtin_trap();
    if (const auto t = account::TicketNumber(answer); t && (t->isEmpty() || t->toULongLong() < 1))
        __builtin_trap();
    account::SignDeleted(answer);
    account::ParseUpdateAnswer(answer);
    account::BalanceNoticeFor(answer);
    for (int id : {1, 3, 5}) {
        gateways::MapStatus(id, answer);
        gateways::SendAnswerValue(id, answer);
        gateways::ReadBalanceAnswer(id, answer);
    }
    gateways::SessionIdFromAnswer(answer);
    return 0;
}
