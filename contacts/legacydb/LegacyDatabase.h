#pragma once
// Reading the contacts database of the maker's earlier mailing program Drobnik: a Microsoft
// Access file (Jet 3 or Jet 4) read directly with libmdb. Three tables are read whole:
//   tGroupCustomer (ID, ParentRoot, NameGroup, Description)   groups and subgroups
//   tCustomer (IDGroup, PhoneCust, NameCust, SurnameCust, Name2Cust)   customers
//   BlackList (Phone)   blacklisted numbers
// Texts come out as UTF-8 whatever the environment says: Jet 4 texts are Unicode, Jet 3 texts
// are read in the code page the file's header names (Windows-1252 when it names none).
//
// Any thread: the import window runs it on a worker over a file name; it touches nothing but
// the file and returns a value. The file is read in a child process (fork), so a damaged file
// that would crash libmdb gives an error instead; the call blocks until the child is done
// (well under two seconds for 100 000 customers).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace legacydb {

// The rows of the three tables in the order the file holds them, every field as text (libmdb
// writes numbers in decimal; a NULL reads as the empty text, as an empty text does).
struct LegacyTables {
    struct Group {
        QString ID;
        QString ParentRoot;
        QString NameGroup;
        QString Description;
    };
    struct Customer {
        QString IDGroup;
        QString PhoneCust;
        QString NameCust;
        QString SurnameCust;
        QString Name2Cust;
    };
    std::vector<Group> groups;
    std::vector<Customer> customers;
    QStringList blacklist;  // the Phone column, as written
};

// Reads every row of the three tables of the database at `path` into *out. On failure returns
// false, leaves *out empty and puts into *error a sentence for the user (Russian) saying what
// is wrong: the file cannot be opened, is not an Access database, lacks one of the tables or
// one of their columns, or is damaged. Table and column names are matched without
// regard to letter case, as Access does.
bool ReadLegacyDatabase(const QString& path, LegacyTables* out, QString* error);

// The second half of ReadLegacyDatabase: the tables (or the reason there are none) from the
// bytes the reading child process wrote, for the file named `fileName` in the messages. The
// bytes are not trusted: a child that broke off or wrote anything else gives the "damaged"
// sentence. Apart so it can be fuzzed without a child process.
bool ReadChildAnswer(const QByteArray& bytes, const QString& fileName, LegacyTables* out,
                     QString* error);

}  // namespace legacydb
