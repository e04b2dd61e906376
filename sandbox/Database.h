#pragma once
// A small RAII layer over one SQLite connection: statements with positional parameters.
// Not thread-safe by itself; the vendor logic serialises every use behind its own mutex.
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;

namespace sandbox {

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when missing) the file at `path`; ":memory:" gives a private database.
    bool Open(const QString& path, QString* error);
    void Close();

    // Runs one statement with `args` bound to its "?" parameters (QString, qint64, int, double,
    // null QVariant). Returns the rows as value lists; *ok (when given) tells success.
    QVector<QVector<QVariant>> Query(const char* sql, std::initializer_list<QVariant> args = {},
                                     bool* ok = nullptr);
    // Runs a statement that returns no rows; false on failure.
    bool Exec(const char* sql, std::initializer_list<QVariant> args = {});
    // One value of the first row, or a null QVariant.
    QVariant Value(const char* sql, std::initializer_list<QVariant> args = {});
    qint64 LastInsertId() const;
    int Changes() const;

private:
    // Prepared statements by their SQL text: the same statement runs once per recipient.
    sqlite3_stmt* Prepare(const char* sql);

    sqlite3* db_ = nullptr;
    QHash<QByteArray, sqlite3_stmt*> statements_;
};

// Runs a whole transaction; rolls back when `body` returns false.
template <typename Body>
bool InTransaction(Database& db, Body body) {
    if (!db.Exec("BEGIN IMMEDIATE")) return false;
    if (body()) return db.Exec("COMMIT");
    db.Exec("ROLLBACK");
    return false;
}

}  // namespace sandbox
