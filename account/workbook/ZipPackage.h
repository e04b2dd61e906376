#pragma once
// Read access to a zip archive (an .xlsx package) through libzip: whole small parts, and large
// parts as a stream of chunks for the pull reader. Part names are matched ignoring letter case,
// as the package format requires.
//
// Not thread-safe; one thread uses a package (a stream must not outlive its package).
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

#include "account/workbook/XmlPull.h"

struct zip;

namespace workbook {

class ZipPackage {
public:
    // Opens the archive at `path`, or the archive in `bytes` (kept by the package). Null, with
    // the reason in *error, when it is not a readable zip archive.
    static std::unique_ptr<ZipPackage> OpenFile(const QString& path, QString* error);
    static std::unique_ptr<ZipPackage> OpenBytes(const QByteArray& bytes, QString* error);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // The index of the part, or -1.
    std::int64_t Find(const std::string& name) const;
    std::int64_t Count() const;
    // The stored name of entry `index`.
    std::string NameAt(std::int64_t index) const;

    // The whole part. False, with *error, when it is missing, unreadable or larger than `limit`
    // bytes once inflated (a small part that inflates to more is not a workbook's).
    bool Read(const std::string& name, std::string* out, QString* error,
              std::int64_t limit = 64ll * 1024 * 1024) const;

    // The part as a chunk source for xml::PullReader; an empty function, with *error, when it
    // is missing. The source reports -1 on a read failure.
    xml::ChunkSource Stream(const std::string& name, QString* error) const;

    zip* Handle() const { return archive_; }

private:
    ZipPackage() = default;
    zip* archive_ = nullptr;
    QByteArray bytes_;
};

// The part a relationship target names: relative to the folder of the part `source`
// ("xl/workbook.xml" + "worksheets/sheet1.xml" -> "xl/worksheets/sheet1.xml"), or from the
// package root when it starts with "/"; "." and ".." are resolved.
std::string ResolvePartName(const std::string& source, const std::string& target);

}  // namespace workbook
