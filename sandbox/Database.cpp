#include "sandbox/Database.h"

#include <sqlite3.h>

namespace sandbox {

Database::~Database() { Close(); }

bool Database::Open(const QString& path, QString* error) {
    // Closing first drops statements prepared on an earlier connection, which the cache would
    // otherwise hand out.
    Close();
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 may leave a handle even on failure. Its message is read first, and Close
        // then releases the handle.
        if (error) *error = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : "out of memory");
        Close();
        return false;
    }
    // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA foreign_keys=ON");
    return true;
}

void Database::Close() {
    for (sqlite3_stmt* st : std::as_const(statements_)) sqlite3_finalize(st);
    statements_.clear();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

QVector<QVector<QVariant>> Database::Query(const char* sql, std::initializer_list<QVariant> args,
                                           bool* ok) {
    QVector<QVector<QVariant>> rows;
    if (ok) *ok = false;
    if (!db_) return rows;
    sqlite3_stmt* st = Prepare(sql);
    if (!st) return rows;
    // SQLite numbers parameters from 1.
    int index = 1;
    for (const QVariant& v : args) {
        switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            // Bool binds as 0 or 1.
            case QMetaType::Bool:
                sqlite3_bind_int64(st, index, v.toLongLong());
                break;
            case QMetaType::Double:
                sqlite3_bind_double(st, index, v.toDouble());
                break;
            default:
                if (v.isNull()) {
                    sqlite3_bind_null(st, index);
                } else {
                    const QByteArray text = v.toString().toUtf8();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is destroyed at the
                    // end of this block.
                    sqlite3_bind_text(st, index, text.constData(), text.size(), SQLITE_TRANSIENT);
                }
        }
        ++index;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVector<QVariant> row;
        const int columns = sqlite3_column_count(st);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    row.append(QVariant(qint64(sqlite3_column_int64(st, c))));
                    break;
                case SQLITE_FLOAT:
                    row.append(QVariant(sqlite3_column_double(st, c)));
                    break;
                case SQLITE_NULL:
                    row.append(QVariant());
                    break;
                default:
                    // Text and blob columns both become a QString read as UTF-8. The text is
                    // fetched before its byte count, as SQLite's conversion rules require.
                    row.append(
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c)));
            }
        }
        rows.append(row);
    }
    // Resetting the statement and clearing its bindings lets the cached statement run again with
    // new arguments, including after a failed step.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // A step error ends the loop; the rows read before it are still returned, with ok false.
    if (ok) *ok = rc == SQLITE_DONE;
    return rows;
}

sqlite3_stmt* Database::Prepare(const char* sql) {
    const QByteArray key(sql);
    if (sqlite3_stmt* cached = statements_.value(key)) return cached;
    sqlite3_stmt* st = nullptr;
    // A statement that fails to prepare is not cached, so it is prepared again on the next call.
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return nullptr;
    statements_.insert(key, st);
    return st;
}

bool Database::Exec(const char* sql, std::initializer_list<QVariant> args) {
    bool ok = false;
    Query(sql, args, &ok);
    return ok;
}

QVariant Database::Value(const char* sql, std::initializer_list<QVariant> args) {
    const auto rows = Query(sql, args);
    // A missing row and a NULL first value both give a null QVariant.
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

qint64 Database::LastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }
int Database::Changes() const { return db_ ? sqlite3_changes(db_) : 0; }

}  // namespace sandbox
