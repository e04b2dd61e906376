#include "contacts/legacydb/LegacyDatabase.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>

// glib before mdbtools: its header uses glib's types without including them.
#include <glib.h>
#include <iconv.h>
#include <mdbtools.h>

namespace legacydb {

namespace {

struct CloseMdb {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct FreeTable {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// libmdb picks its text conversions from the environment (MDBICONV, MDB_JET3_CHARSET) when it
// opens a file. The import must not depend on them: UTF-8 out, and for Jet 3 the code page of
// the file's header.
void UseUtf8(MdbHandle* mdb) {
    mdb_iconv_close(mdb);
    char codePage[16] = "UCS-2LE";
    if (mdb->f->jet_version == MDB_VER_JET3)
        std::snprintf(codePage, sizeof codePage, "CP%u",
                      mdb->f->code_page ? unsigned{mdb->f->code_page} : 1252u);
    mdb->iconv_in = iconv_open("UTF-8", codePage);
    mdb->iconv_out = iconv_open(codePage, "UTF-8");
    if (mdb->iconv_in == reinterpret_cast<iconv_t>(-1) ||
        mdb->iconv_out == reinterpret_cast<iconv_t>(-1)) {
        // A code page iconv does not know: read it as Windows-1252, as Access would.
        if (mdb->iconv_in != reinterpret_cast<iconv_t>(-1)) iconv_close(mdb->iconv_in);
        if (mdb->iconv_out != reinterpret_cast<iconv_t>(-1)) iconv_close(mdb->iconv_out);
        mdb->iconv_in = iconv_open("UTF-8", "CP1252");
        mdb->iconv_out = iconv_open("CP1252", "UTF-8");
    }
}

MdbCatalogEntry* FindTable(MdbHandle* mdb, const QString& name) {
    if (!mdb->catalog) return nullptr;
    for (guint i = 0; i < mdb->catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry && entry->object_type == MDB_TABLE &&
            QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return nullptr;
}

QString Quoted(const QString& name) { return u'«' + name + u'»'; }

// Reads every row of table `name`, handing the texts of `columns` (in that order) to `row`.
// False with *error on failure.
template <std::size_t N>
bool ReadTable(MdbHandle* mdb, const QString& name, const std::array<const char*, N>& columns,
               const std::function<void(const std::array<QString, N>&)>& row, QString* error) {
    MdbCatalogEntry* entry = FindTable(mdb, name);
    if (!entry) {
        *error = QStringLiteral("В базе данных нет таблицы %1").arg(Quoted(name));
        return false;
    }
    std::unique_ptr<MdbTableDef, FreeTable> table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get()) || !table->columns) {
        *error = QStringLiteral("Не удалось прочитать таблицу %1").arg(Quoted(name));
        return false;
    }
    const std::size_t bindSize = mdb->bind_size ? mdb->bind_size : MDB_BIND_SIZE;
    std::array<std::vector<char>, N> buffers;
    std::array<int, N> lengths{};
    for (std::size_t k = 0; k < N; ++k) {
        const QString wanted = QString::fromLatin1(columns[k]);
        int number = 0;
        for (guint i = 0; i < table->columns->len; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            if (col && QString::fromUtf8(col->name).compare(wanted, Qt::CaseInsensitive) == 0) {
                number = static_cast<int>(i) + 1;
                break;
            }
        }
        if (number == 0) {
            *error = QStringLiteral("В таблице %1 нет поля %2").arg(Quoted(name), Quoted(wanted));
            return false;
        }
        buffers[k].assign(bindSize + 16, '\0');
        mdb_bind_column(table.get(), number, buffers[k].data(), &lengths[k]);
    }
    mdb_rewind_table(table.get());
    std::array<QString, N> texts;
    while (mdb_fetch_row(table.get())) {
        for (std::size_t k = 0; k < N; ++k) {
            const int len = qBound(0, lengths[k], static_cast<int>(bindSize));
            texts[k] = QString::fromUtf8(buffers[k].data(), len);
        }
        row(texts);
    }
    return true;
}

}  // namespace

bool ReadLegacyDatabase(const QString& path, LegacyTables* out, QString* error) {
    *out = LegacyTables{};
    QString why;
    auto fail = [&](const QString& reason) {
        *out = LegacyTables{};
        if (error) *error = reason;
        return false;
    };
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return fail(QStringLiteral("Файл «%1» не найден или недоступен для чтения").arg(path));
    std::unique_ptr<MdbHandle, CloseMdb> mdb(
        mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb || !mdb->f)
        return fail(QStringLiteral("Файл «%1» не является базой данных Microsoft Access")
                        .arg(info.fileName()));
    UseUtf8(mdb.get());
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        return fail(QStringLiteral("Не удалось прочитать список таблиц базы данных «%1»")
                        .arg(info.fileName()));

    LegacyTables t;
    const bool ok =
        ReadTable<4>(
            mdb.get(), QStringLiteral("tGroupCustomer"),
            {"ID", "ParentRoot", "NameGroup", "Description"},
            [&](const std::array<QString, 4>& f) { t.groups.push_back({f[0], f[1], f[2], f[3]}); },
            &why) &&
        ReadTable<5>(
            mdb.get(), QStringLiteral("tCustomer"),
            {"IDGroup", "PhoneCust", "NameCust", "SurnameCust", "Name2Cust"},
            [&](const std::array<QString, 5>& f) {
                t.customers.push_back({f[0], f[1], f[2], f[3], f[4]});
            },
            &why) &&
        ReadTable<1>(
            mdb.get(), QStringLiteral("BlackList"), {"Phone"},
            [&](const std::array<QString, 1>& f) { t.blacklist << f[0]; }, &why);
    if (!ok) return fail(why);
    *out = std::move(t);
    return true;
}

}  // namespace legacydb
