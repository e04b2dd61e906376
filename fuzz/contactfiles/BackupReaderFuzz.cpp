// Arbitrary bytes, read as UTF-8 as the web library hands answers over, as a downloaded backup
// text. A text that reads is restored into a session; the backup of what was restored reads
// again with as many contacts as the session holds.
#include <QString>

#include <cstddef>
#include <cstdint>

#include "model/ContactBackup.h"
#include "model/TSession.h"

namespace {

int Count(const GroupList& groups) {
    int n = 0;
    for (const auto& g : groups) n += static_cast<int>(g->Contacts.size()) + Count(g->SubGroups);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const backup::ReadResult read = backup::ReadBackupText(text);
    if (!read.ok) {
        if (read.error.isEmpty() || !read.books.empty()) __builtin_trap();
        return 0;
    }
    TSession session;
    const int added = backup::RestoreBackup(session, read.books, 45000.5);
    int held = 0;
    for (const auto& b : session.ABooks)
        held += static_cast<int>(b->Contacts.size()) + Count(b->Groups);
    if (added != held || session.ABooks.size() != read.books.size()) __builtin_trap();
    const backup::ReadResult again =
        backup::ReadBackupText(backup::BuildBackupText(session.ABooks).text);
    if (!again.ok || again.contacts != held) __builtin_trap();
    return 0;
}
