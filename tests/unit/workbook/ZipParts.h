#pragma once
// A zip archive written from named parts: the hand-made .xlsx packages of the workbook tests.
#include <zip.h>

#include <QFile>
#include <QString>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestSupport.h"

namespace testsupport {

using ZipParts = std::vector<std::pair<std::string, std::string>>;

inline void WriteZip(const QString& path, const ZipParts& parts) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, text] : parts) {
        zip_source_t* s = zip_source_buffer(z, text.data(), text.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

}  // namespace testsupport
