// Arbitrary bytes as a vCard file. Every contact read has a normalised phone, and writing the
// contacts and reading them again gives the same phones.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "contacts/vcard/VCard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<TContact> read = vcard::ReadCards(bytes);
    for (const TContact& c : read)
        if (c.Phon.isEmpty() || TContact::ClearPhon(c.Phon) != c.Phon) __builtin_trap();
    const std::vector<TContact> again = vcard::ReadCards(vcard::WriteCards(read));
    if (again.size() != read.size()) __builtin_trap();
    for (std::size_t i = 0; i < read.size(); ++i)
        if (again[i].Phon != read[i].Phon) __builtin_trap();
    return 0;
}
