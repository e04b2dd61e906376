#include "contacts/legacydb/LegacyDatabase.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// glib before mdbtools: its header uses glib's types without including them.
#include <glib.h>
#include <iconv.h>
#include <mdbtools.h>

namespace legacydb {

namespace {

// libmdb trusts the file: a damaged database can make it read through null or stray pointers
// (the fuzzer finds such files in seconds). So the tables are read in a child process made by
// fork(): a file that crashes libmdb ends the child, not the program. The child writes what
// it read into a pipe in this form (native byte order, same program on both ends):
//   u8 outcome; then per outcome:
//   kRead: per table (tGroupCustomer, tCustomer, BlackList): u32 rows, then every field of
//          every row as u32 byte count + UTF-8 bytes;
//   kMissingTable, kDamagedTable: the table's name (u32 + bytes);
//   kMissingColumn: the table's name and the column's name.
// The child takes no lock of its own (libmdb, iconv and a QByteArray for the output), so little
// that it needs can be held by a thread the fork left behind; a child that never finishes is
// killed after kChildLimitMs.
enum Outcome : std::uint8_t {
    kRead = 0,
    kNotADatabase = 1,
    kNoCatalog = 2,
    kMissingTable = 3,
    kMissingColumn = 4,
    kDamagedTable = 5,
};

constexpr int kChildLimitMs = 120000;

struct Table {
    const char* name;
    std::array<const char*, 5> columns;
    std::size_t count;
};
constexpr std::array<Table, 3> kTables{{
    {"tGroupCustomer", {"ID", "ParentRoot", "NameGroup", "Description", nullptr}, 4},
    {"tCustomer", {"IDGroup", "PhoneCust", "NameCust", "SurnameCust", "Name2Cust"}, 5},
    {"BlackList", {"Phone", nullptr, nullptr, nullptr, nullptr}, 1},
}};

// ---- the child ------------------------------------------------------------------------------

struct CloseMdb {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct FreeTable {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

void PutU32(QByteArray& out, std::uint32_t v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void PutText(QByteArray& out, const char* text, std::size_t size) {
    PutU32(out, static_cast<std::uint32_t>(size));
    out.append(text, static_cast<qsizetype>(size));
}
void PutText(QByteArray& out, const char* text) { PutText(out, text, std::strlen(text)); }

// libmdb picks its text conversions from the environment (MDBICONV, MDB_JET3_CHARSET) when it
// opens a file. The import must not depend on them: UTF-8 out, and for Jet 3 the code page of
// the file's header.
void UseUtf8(MdbHandle* mdb) {
    mdb_iconv_close(mdb);
    char codePage[16] = "UCS-2LE";
    if (mdb->f->jet_version == MDB_VER_JET3)
        std::snprintf(codePage, sizeof codePage, "CP%u",
                      mdb->f->code_page ? unsigned{mdb->f->code_page} : 1252u);
    const auto bad = reinterpret_cast<iconv_t>(-1);
    mdb->iconv_in = iconv_open("UTF-8", codePage);
    mdb->iconv_out = iconv_open(codePage, "UTF-8");
    if (mdb->iconv_in == bad || mdb->iconv_out == bad) {
        // A code page iconv does not know: read it as Windows-1252, as Access would.
        if (mdb->iconv_in != bad) iconv_close(mdb->iconv_in);
        if (mdb->iconv_out != bad) iconv_close(mdb->iconv_out);
        mdb->iconv_in = iconv_open("UTF-8", "CP1252");
        mdb->iconv_out = iconv_open("CP1252", "UTF-8");
    }
}

MdbCatalogEntry* FindTable(MdbHandle* mdb, const char* name) {
    if (!mdb->catalog) return nullptr;
    for (guint i = 0; i < mdb->catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry && entry->object_type == MDB_TABLE && g_ascii_strcasecmp(entry->object_name, name) == 0)
            return entry;
    }
    return nullptr;
}

// Appends the rows of `t` to `out`; false (with the outcome written to `out` instead) when
// the table or a column is missing or the table is damaged.
bool PutTable(MdbHandle* mdb, const Table& t, QByteArray& out, QByteArray& failure) {
    MdbCatalogEntry* entry = FindTable(mdb, t.name);
    if (!entry) {
        failure.append(static_cast<char>(kMissingTable));
        PutText(failure, t.name);
        return false;
    }
    std::unique_ptr<MdbTableDef, FreeTable> table(mdb_read_table(entry));
    // libmdb walks a table's pages through its usage map and does not check that there is one.
    if (!table || !table->usage_map || table->map_sz == 0 || !mdb_read_columns(table.get()) ||
        !table->columns) {
        failure.append(static_cast<char>(kDamagedTable));
        PutText(failure, t.name);
        return false;
    }
    const std::size_t bindSize = mdb->bind_size ? mdb->bind_size : MDB_BIND_SIZE;
    std::array<std::unique_ptr<char[]>, 5> buffers;
    std::array<int, 5> lengths{};
    for (std::size_t k = 0; k < t.count; ++k) {
        int number = 0;
        for (guint i = 0; i < table->columns->len; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            if (col && g_ascii_strcasecmp(col->name, t.columns[k]) == 0) {
                number = static_cast<int>(i) + 1;
                break;
            }
        }
        if (number == 0) {
            failure.append(static_cast<char>(kMissingColumn));
            PutText(failure, t.name);
            PutText(failure, t.columns[k]);
            return false;
        }
        buffers[k] = std::make_unique<char[]>(bindSize + 16);
        mdb_bind_column(table.get(), number, buffers[k].get(), &lengths[k]);
    }
    const qsizetype countAt = out.size();
    PutU32(out, 0);
    std::uint32_t rows = 0;
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        for (std::size_t k = 0; k < t.count; ++k) {
            const int len = lengths[k] < 0 ? 0 : lengths[k] > static_cast<int>(bindSize)
                                                     ? static_cast<int>(bindSize)
                                                     : lengths[k];
            PutText(out, buffers[k].get(), static_cast<std::size_t>(len));
        }
        ++rows;
    }
    std::memcpy(out.data() + countAt, &rows, sizeof rows);
    return true;
}

QByteArray ReadInChild(const char* path) {
    QByteArray out;
    std::unique_ptr<MdbHandle, CloseMdb> mdb(mdb_open(path, MDB_NOFLAGS));
    if (!mdb || !mdb->f) return QByteArray(1, static_cast<char>(kNotADatabase));
    UseUtf8(mdb.get());
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) return QByteArray(1, static_cast<char>(kNoCatalog));
    out.append(static_cast<char>(kRead));
    for (const Table& t : kTables) {
        QByteArray failure;
        if (!PutTable(mdb.get(), t, out, failure)) return failure;
    }
    return out;
}

// ---- the parent -----------------------------------------------------------------------------

// Runs ReadInChild in a child process; its bytes, and whether it ended normally.
bool RunChild(const QByteArray& path, QByteArray* bytes) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        const rlimit noCore{0, 0};  // a file that crashes libmdb leaves no core dump behind
        ::setrlimit(RLIMIT_CORE, &noCore);
        const QByteArray out = ReadInChild(path.constData());
        std::FILE* pipe = ::fdopen(fds[1], "wb");
        const bool written =
            pipe && std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), pipe) ==
                        static_cast<std::size_t>(out.size());
        ::_exit(written && std::fclose(pipe) == 0 ? 0 : 1);
    }
    ::close(fds[1]);
    bool timedOut = false;
    char chunk[65536];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, kChildLimitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes->append(chunk, n);
    }
    ::close(fds[0]);
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads the child's bytes in order, never past their end.
class Wire {
public:
    explicit Wire(const QByteArray& bytes) : bytes_(bytes) {}
    bool U8(std::uint8_t* v) {
        if (at_ + 1 > bytes_.size()) return false;
        *v = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    bool U32(std::uint32_t* v) {
        if (at_ + 4 > bytes_.size()) return false;
        std::memcpy(v, bytes_.constData() + at_, 4);
        at_ += 4;
        return true;
    }
    bool Text(QString* v) {
        std::uint32_t n = 0;
        if (!U32(&n) || static_cast<qsizetype>(n) > bytes_.size() - at_) return false;
        *v = QString::fromUtf8(bytes_.constData() + at_, static_cast<qsizetype>(n));
        at_ += n;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

QString Quoted(const QString& name) { return u'«' + name + u'»'; }

}  // namespace

bool ReadChildAnswer(const QByteArray& bytes, const QString& fileName, LegacyTables* out,
                     QString* error) {
    *out = LegacyTables{};
    auto fail = [&](const QString& reason) {
        *out = LegacyTables{};
        if (error) *error = reason;
        return false;
    };
    const QString damaged =
        QStringLiteral("Файл «%1» повреждён: его не удалось прочитать").arg(fileName);
    Wire wire(bytes);
    std::uint8_t outcome = 0;
    if (!wire.U8(&outcome)) return fail(damaged);
    QString table, column;
    switch (outcome) {
        case kRead: break;
        case kNotADatabase:
            return fail(QStringLiteral("Файл «%1» не является базой данных Microsoft Access")
                            .arg(fileName));
        case kMissingTable:
            if (!wire.Text(&table)) return fail(damaged);
            return fail(QStringLiteral("В базе данных нет таблицы %1").arg(Quoted(table)));
        case kMissingColumn:
            if (!wire.Text(&table) || !wire.Text(&column)) return fail(damaged);
            return fail(QStringLiteral("В таблице %1 нет поля %2").arg(Quoted(table), Quoted(column)));
        case kDamagedTable:
            if (!wire.Text(&table)) return fail(damaged);
            return fail(QStringLiteral("Таблица %1 базы данных повреждена").arg(Quoted(table)));
        default:  // kNoCatalog and anything unexpected
            return fail(damaged);
    }

    LegacyTables t;
    std::array<QString, 5> f;
    for (std::size_t i = 0; i < kTables.size(); ++i) {
        std::uint32_t rows = 0;
        if (!wire.U32(&rows)) return fail(damaged);
        for (std::uint32_t r = 0; r < rows; ++r) {
            for (std::size_t k = 0; k < kTables[i].count; ++k)
                if (!wire.Text(&f[k])) return fail(damaged);
            if (i == 0) t.groups.push_back({f[0], f[1], f[2], f[3]});
            else if (i == 1) t.customers.push_back({f[0], f[1], f[2], f[3], f[4]});
            else t.blacklist << f[0];
        }
    }
    if (!wire.AtEnd()) return fail(damaged);
    *out = std::move(t);
    return true;
}

bool ReadLegacyDatabase(const QString& path, LegacyTables* out, QString* error) {
    *out = LegacyTables{};
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        if (error)
            *error = QStringLiteral("Файл «%1» не найден или недоступен для чтения").arg(path);
        return false;
    }
    QByteArray bytes;
    // A child that did not end normally may have written anything: its answer is not read.
    if (!RunChild(QFile::encodeName(path), &bytes)) bytes.clear();
    return ReadChildAnswer(bytes, info.fileName(), out, error);
}

}  // namespace legacydb
