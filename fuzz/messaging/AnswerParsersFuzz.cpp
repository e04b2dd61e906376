// Feeds arbitrary bytes, read as UTF-8 as the web library hands answers over, to every parser
// of service answers and to the insert-record resolver.
#include <QString>

#include <cstddef>
#include <cstdint>

#include "messaging/Inserts.h"
#include "messaging/MessageList.h"
#include "messaging/VendorAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString answer =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const messaging::SendAnswer now = messaging::ParseSendAnswer(answer, 0);
    for (const auto& line : now.lines)
        if (line.name.isEmpty() || line.value.size() < 1) __builtin_trap();  // recorded lines
    messaging::ParseSendAnswer(answer, 1);
    messaging::ParseStatusAnswer(answer, QStringLiteral("1"));
    messaging::ParseScheduledAnswer(answer);
    messaging::ParseDeleteAnswer(answer);
    messaging::AnswerMap(messaging::SplitAnswer(answer));
    const messaging::ParsedMessageList list = messaging::ParseMessageList(answer, 3);
    if (!list.loaded && (list.hasRecords || !list.messages.empty() || !list.stats.empty()))
        __builtin_trap();
    // The same bytes as a stored insert record of a text using every macro.
    messaging::CreateMesWithInsertsByIns(QStringLiteral("%FIO %F %I %O %D %"), answer);
    return 0;
}
