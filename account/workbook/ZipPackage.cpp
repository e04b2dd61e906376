/*
 * Opens an .xlsx zip archive through libzip, from a file or from an in-memory copy, and gives
 * access to its parts by name. A part can be read whole with a size cap or streamed as an
 * xml::ChunkSource. Read is built on Stream: it drains the same chunk source into a string.
 * ResolvePartName turns relationship targets into archive part names.
 */
#include "account/workbook/ZipPackage.h"

#include <zip.h>

#include <QFile>

#include <vector>

namespace workbook {

namespace {

// Converts a libzip error code to its message text and releases the temporary error object.
QString ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

}  // namespace

std::unique_ptr<ZipPackage> ZipPackage::OpenFile(const QString& path, QString* error) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        if (error) *error = ZipErrorText(code);
        return nullptr;
    }
    std::unique_ptr<ZipPackage> package(new ZipPackage);
    package->archive_ = archive;
    return package;
}

// The package stores its own copy of `bytes` before the source is made. The source reads that
// buffer in place, so the buffer must live as long as the archive.
std::unique_ptr<ZipPackage> ZipPackage::OpenBytes(const QByteArray& bytes, QString* error) {
    std::unique_ptr<ZipPackage> package(new ZipPackage);
    package->bytes_ = bytes;
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* source = zip_source_buffer_create(
        package->bytes_.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &zerror);
    if (source) {
        package->archive_ = zip_open_from_source(source, ZIP_RDONLY, &zerror);
        // When opening fails, the source is still owned here and must be freed.
        if (!package->archive_) zip_source_free(source);
    }
    if (!package->archive_) {
        if (error) *error = QString::fromUtf8(zip_error_strerror(&zerror));
        zip_error_fini(&zerror);
        return nullptr;
    }
    zip_error_fini(&zerror);
    return package;
}

ZipPackage::~ZipPackage() {
    // Discards the archive without writing, since it was opened read-only.
    if (archive_) zip_discard(archive_);
}

std::int64_t ZipPackage::Find(const std::string& name) const {
    // Matching ignores letter case; libzip returns -1 when no entry has this name.
    return zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
}

std::int64_t ZipPackage::Count() const { return zip_get_num_entries(archive_, 0); }

std::string ZipPackage::NameAt(std::int64_t index) const {
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(index), 0);
    return name ? std::string(name) : std::string();
}

bool ZipPackage::Read(const std::string& name, std::string* out, QString* error,
                      std::int64_t limit) const {
    QString reason;
    xml::ChunkSource source = Stream(name, &reason);
    if (!source) {
        if (error) *error = reason;
        return false;
    }
    out->clear();
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const std::int64_t got = source(chunk.data(), static_cast<std::int64_t>(chunk.size()));
        if (got < 0) {
            if (error)
                *error = QStringLiteral("часть %1 не читается").arg(QString::fromStdString(name));
            return false;
        }
        if (got == 0) return true;
        // The limit is checked before appending, so `out` never exceeds `limit`. With the default
        // of 64 MiB, a part larger than that fails here.
        if (static_cast<std::int64_t>(out->size()) + got > limit) {
            if (error)
                *error =
                    QStringLiteral("часть %1 слишком велика").arg(QString::fromStdString(name));
            return false;
        }
        out->append(chunk.data(), static_cast<std::size_t>(got));
    }
}

xml::ChunkSource ZipPackage::Stream(const std::string& name, QString* error) const {
    const std::int64_t index = Find(name);
    if (index < 0) {
        if (error) *error = QStringLiteral("нет части %1").arg(QString::fromStdString(name));
        return {};
    }
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        if (error) {
            *error =
                QStringLiteral("часть %1 не открывается: %2")
                    .arg(QString::fromStdString(name), QString::fromUtf8(zip_strerror(archive_)));
        }
        return {};
    }
    // Copies of the returned function share one handle, and the entry is closed when the last copy
    // is destroyed.
    std::shared_ptr<zip_file_t> handle(file, [](zip_file_t* f) { zip_fclose(f); });
    return [handle](char* buffer, std::int64_t capacity) -> std::int64_t {
        const zip_int64_t got =
            zip_fread(handle.get(), buffer, static_cast<zip_uint64_t>(capacity));
        return got < 0 ? -1 : got;
    };
}

// For example, "xl/worksheets/sheet1.xml" with "../media/a.png" joins to
// "xl/worksheets/../media/a.png", which resolves to "xl/media/a.png".
std::string ResolvePartName(const std::string& source, const std::string& target) {
    std::string joined;
    if (!target.empty() && target[0] == '/') {
        joined = target.substr(1);
    } else {
        const auto slash = source.rfind('/');
        joined =
            (slash == std::string::npos ? std::string() : source.substr(0, slash + 1)) + target;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Using `<=` also handles the segment after the last slash, even when that segment is empty.
    while (start <= joined.size()) {
        std::size_t slash = joined.find('/', start);
        if (slash == std::string::npos) slash = joined.size();
        const std::string part = joined.substr(start, slash - start);
        if (part == "..") {
            // A ".." that would climb above the package root is dropped.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string result;
    for (const std::string& p : parts) {
        if (!result.empty()) result += '/';
        result += p;
    }
    return result;
}

}  // namespace workbook
