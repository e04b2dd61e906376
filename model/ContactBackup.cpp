/*
 * Writes address books into the segmented backup text, reads that text back into imported books,
 * and restores them as new session books. Writing escapes every value with AppendValue and keeps
 * one growing path string per book, so each group segment repeats the book record and the group
 * records above it. ReadBackupText splits segments on "*" and records on ";", and matches these
 * repeated path records against the groups it has already made, so that contacts attach to
 * existing groups instead of new duplicates. RestoreBackup takes the result of a successful read.
 */
#include "model/ContactBackup.h"

#include <utility>
#include <vector>

#include "libs/common/TextTrim.h"
#include "model/Blacklist.h"
#include "model/GroupWalk.h"
#include "model/TSession.h"
#include "model/TextRules.h"

namespace backup {

namespace {

// "+" is escaped because the reader turns "++" into a blank; "%" is escaped because it is the
// escape character itself.
bool NeedsEscape(char16_t c) {
    return c < 0x20 || c == 0x7F || c == u'*' || c == u';' || c == u'~' || c == u'%' ||
           c == u'+';
}

// Appends `value` to `out` with the separators, "%", "+" and control characters as "%XX".
void AppendValue(QString& out, const QString& value) {
    // `plain` marks where the current run of unescaped characters starts, so whole runs are
    // appended at once rather than one character at a time.
    const QChar* d = value.constData();
    const qsizetype n = value.size();
    qsizetype plain = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (!NeedsEscape(c)) continue;
        out.append(d + plain, i - plain);
        static const char16_t kHex[] = u"0123456789ABCDEF";
        out += u'%';
        // Every escaped character is below 0x80, so two hex digits are enough; for example, ';'
        // (0x3B) becomes "%3B".
        out += QChar(kHex[c >> 4]);
        out += QChar(kHex[c & 0xF]);
        plain = i + 1;
    }
    // Appends the trailing run; a value with nothing to escape is appended whole here.
    out.append(d + plain, n - plain);
}

// Decode treats a negative value as "not a hex digit".
int HexDigit(QChar c) { return text::HexDigitValue(c.unicode()); }

// The value of a field as written: "++" is a blank, "%XX" the character XX; anything else
// stays as it is.
QString Decode(QStringView field) {
    // Looks for the first "%" or "+"; a field with neither is returned as a plain copy.
    qsizetype i = 0;
    while (i < field.size() && field[i] != u'%' && field[i] != u'+') ++i;
    if (i == field.size()) return field.toString();
    QString out = field.left(i).toString();
    out.reserve(field.size());
    for (; i < field.size(); ++i) {
        const QChar c = field[i];
        // Only a pair counts as a blank; a lone "+" stays. For example, "+++" decodes to " +".
        if (c == u'+' && i + 1 < field.size() && field[i + 1] == u'+') {
            out += u' ';
            ++i;
        } else if (c == u'%' && i + 2 < field.size() && HexDigit(field[i + 1]) >= 0 &&
                   HexDigit(field[i + 2]) >= 0) {
            // "%3B" gives ';'. A "%" that is not followed by two hex digits is kept literally by
            // the branch below.
            out += QChar(static_cast<char16_t>(HexDigit(field[i + 1]) * 16 + HexDigit(field[i + 2])));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// `head` is "*a~" for a book or "g~" for a group; the record always ends with ';'.
void AppendNamed(QString& out, const char16_t* head, const QString& name, const QString& info) {
    out += QStringView(head);
    AppendValue(out, name);
    out += u'~';
    AppendValue(out, info);
    out += u';';
}

// Contacts are separated by ';' with none after the last, and an empty list appends nothing.
void AppendContacts(QString& out, const ContactList& contacts) {
    bool first = true;
    for (const auto& c : contacts) {
        if (!c) continue;
        if (!first) out += u';';
        first = false;
        out += QStringLiteral("c~");
        // Every "+" is removed from the phone, not only a leading one.
        AppendValue(out, QString(c->Phon).remove(u'+'));
        out += u'~';
        AppendValue(out, c->LName);
        out += u'~';
        AppendValue(out, c->FName);
        out += u'~';
        AppendValue(out, c->MName);
        out += u'~';
        // The date text contains only digits and '-', so it is not escaped.
        out += BackupDateText(c->BDate);
        out += u'~';
        AppendValue(out, c->Info);
        out += u'~';
        AppendValue(out, c->EMail);
    }
}

// The segments of `groups` and below; `path` holds the records that precede each group's own.
void AppendGroups(QString& out, QString& path, const GroupList& groups) {
    std::vector<qsizetype> marks;  // the path's length before each open group's record
    model::ForEachGroup(
        groups,
        [&](const TGroup& g) {
            // The path length is recorded before this group's record is added, so the closing
            // callback can cut the path back to the parent's level.
            marks.push_back(path.size());
            AppendNamed(path, u"g~", g.Name, g.Info);
            // The segment starts with the whole path, including the book record and its "*",
            // followed by this group's own contacts.
            out += path;
            AppendContacts(out, g.Contacts);
        },
        [&](const TGroup&) {
            // Runs after a group's subgroups are done. For example, with path "*a~B~;" followed by
            // "g~G~;" and "g~H~;", closing H leaves the book and G records.
            path.truncate(marks.back());
            marks.pop_back();
        });
}

// Blank and control characters (<= U+0020) removed at both ends, without a copy.
QStringView Trimmed(QStringView v) {
    // The returned view points into the same storage, so it is only valid while `v`'s data lives.
    const std::u16string_view t = text::Trimmed(std::u16string_view(v.utf16(), v.size()));
    return QStringView(t.data(), static_cast<qsizetype>(t.size()));
}

QString PhoneFromBackup(const QString& written) {
    // Only exactly eleven digits starting with 7 get the "+" back: "79001234567" becomes
    // "+79001234567", while "89001234567" stays as it is.
    if (written.size() != 11 || written[0] != u'7') return written;
    for (QChar c : written)
        if (c < u'0' || c > u'9') return written;
    return u'+' + written;
}

}  // namespace

QString BackupDateText(TDateTime d) {
    int y = 0, m = 0, day = 0;
    datetime::DecodeDate(d, &y, &m, &day);
    return QStringLiteral("%1-%2-%3")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

bool BackupDateValue(const QString& text, TDateTime* out) {
    // "++" is replaced before trimming, so a date padded with service blanks still trims to empty
    // or to the date.
    const QString t = text::Trim(QString(text).replace(QStringLiteral("++"), QStringLiteral(" ")));
    if (t.isEmpty()) {
        *out = 0;
        return true;
    }
    // Only the shape is checked here; a day past the month's end passes and is rejected by
    // TryEncodeDate.
    if (t.size() != 10 || t[4] != u'-' || t[7] != u'-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < u'0' || t[i] > u'9') return false;
    return datetime::TryEncodeDate(t.left(4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt(),
                                   out);
}

BackupText BuildBackupText(const std::vector<std::unique_ptr<TABook>>& books) {
    BackupText result;
    for (const auto& book : books) {
        if (!book) continue;
        // Each book starts with a fresh path that holds only its own record.
        QString path;
        AppendNamed(path, u"*a~", book->Name, book->Info);
        result.text += path;
        AppendContacts(result.text, book->Contacts);
        AppendGroups(result.text, path, book->Groups);
        result.books.push_back({book->Name, book->getContactsCount()});
    }
    return result;
}

ReadResult ReadBackupText(const QString& text) {
    ReadResult result;
    // Returns a new ReadResult, so anything read before the error is discarded.
    auto fail = [&](const QString& why) {
        ReadResult failed;
        failed.error = why;
        return failed;
    };
    const qsizetype star = text.indexOf(u'*');
    if (star < 0) return fail(QStringLiteral("Резервная копия контактов не найдена"));
    // Only blank text may come before the first "*".
    if (!text::Trim(text.left(star)).isEmpty())
        return fail(QStringLiteral("Текст резервной копии повреждён: он не начинается с адресной книги"));

    model::ImportedBook* book = nullptr;
    std::vector<int> stack;                     // groups on the current path (positions)
    std::vector<std::pair<QString, QString>> keys;  // their names and descriptions
    int segmentNo = 0;
    // Splitting on "*" relies on values never containing a raw "*", because the writer escapes it.
    for (QStringView item : QStringView(text).mid(star + 1).split(u'*')) {
        ++segmentNo;
        const auto damaged = [&](const char* what) {
            return fail(QStringLiteral("Текст резервной копии повреждён (раздел %1: %2)")
                            .arg(segmentNo)
                            .arg(QString::fromUtf8(what)));
        };
        std::vector<QStringView> records;
        for (QStringView r : item.split(u';')) {
            r = Trimmed(r);
            if (!r.isEmpty()) records.push_back(r);
        }
        // Segments that are blank, such as a stray "*", are skipped without error.
        if (records.empty()) continue;
        const QList<QStringView> head = records[0].split(u'~');
        // The "*" is removed by the split, so the book record's first field reads "a".
        if (!head[0].startsWith(u'a')) return damaged("нет записи адресной книги");
        if (head.size() < 2) return damaged("в записи адресной книги нет имени");
        const QString bookName = Decode(head[1]);
        const QString bookInfo = head.size() > 2 ? Decode(head[2]) : QString();
        // Counts the segment's group records; the last of them is the segment's own group, and the
        // ones before it make up its path.
        int pathLength = 0;
        for (std::size_t r = 1; r < records.size(); ++r)
            if (records[r].startsWith(u'g')) ++pathLength;
        // A segment without groups opens a new book; one with groups goes on with the book
        // before it when that is the same book.
        if (pathLength == 0 || !book || book->Name != bookName || book->Info != bookInfo) {
            // A segment without groups always opens a new book, so two saved books with the same
            // name and description stay separate, because each starts with its own groupless
            // segment. Clearing stack and keys restarts path matching.
            result.books.push_back({bookName, bookInfo, {}, {}});
            book = &result.books.back();
            stack.clear();
            keys.clear();
        }
        int depth = 0;
        for (std::size_t r = 1; r < records.size(); ++r) {
            const QList<QStringView> f = records[r].split(u'~');
            if (f[0].startsWith(u'g')) {
                if (f.size() < 2) return damaged("в записи группы нет имени");
                ++depth;
                std::pair<QString, QString> key{Decode(f[1]), f.size() > 2 ? Decode(f[2]) : QString()};
                const auto d = static_cast<std::size_t>(depth);
                // Groups above the segment's own are those made before on the same path; the
                // segment's own group (the last on its path) is always a new one.
                if (depth < pathLength && stack.size() >= d && keys[d - 1] == key) continue;
                // A new group at depth d cuts stack and keys back to its parent's level. For
                // example, after path A/B, the segment A/C matches A at depth 1 and continues,
                // then creates C with A as its parent.
                stack.resize(d - 1);
                keys.resize(d - 1);
                // The parent is the index of the group one level up, or -1 for a top-level group
                // of the book.
                book->groups.push_back({key.first, key.second, d > 1 ? stack[d - 2] : -1});
                stack.push_back(static_cast<int>(book->groups.size()) - 1);
                keys.push_back(std::move(key));
            } else if (f[0].startsWith(u'c')) {
                // Seven fields are required; the e-mail, an eighth field, is optional.
                if (f.size() < 7) return damaged("в записи контакта меньше семи полей");
                model::ImportedContact c;
                // Contacts attach to the deepest group of the segment, which is its own group, or
                // to the book itself (-1) when the segment has no groups.
                c.group = depth > 0 ? stack[static_cast<std::size_t>(depth) - 1] : -1;
                c.data.Phon = PhoneFromBackup(Decode(f[1]));
                c.data.LName = Decode(f[2]);
                c.data.FName = Decode(f[3]);
                c.data.MName = Decode(f[4]);
                if (!BackupDateValue(Decode(f[5]), &c.data.BDate))
                    return damaged("дата рождения не в виде ГГГГ-ММ-ДД");
                c.data.Info = Decode(f[6]);
                if (f.size() > 7) c.data.EMail = Decode(f[7]);
                book->contacts.push_back(std::move(c));
                // Counts records read, not contacts added; repeated phones are dropped later by
                // AddImportedBook.
                ++result.contacts;
            }
        }
    }
    // Reached when the text holds "*" but every segment is blank.
    if (result.books.empty()) return fail(QStringLiteral("Резервная копия контактов не найдена"));
    result.ok = true;
    return result;
}

int RestoreBackup(TSession& session, const std::vector<model::ImportedBook>& books,
                  TDateTime now) {
    // Taken once, before anything is added, so the contacts restored here do not feed into the
    // set.
    const QSet<QString> blacklisted = blacklist::BlacklistedPhones(session);
    const QString prefix = QStringLiteral("BK ") + datetime::DateTimeToText(now) + QStringLiteral(": ");
    int added = 0;
    for (const model::ImportedBook& imported : books) {
        auto book = std::make_unique<TABook>();
        book->Init();
        book->Name = prefix + imported.Name;
        book->Info = imported.Info;
        // AddImportedBook returns the number it added, which can be less than the number read.
        added += model::AddImportedBook(*book, imported, blacklisted);
        // Restored books go after the existing ones, which are left untouched.
        session.ABooks.push_back(std::move(book));
    }
    return added;
}

QStringList SavedReport(const std::vector<BookTotal>& books) {
    QStringList lines{QStringLiteral("0=Успешно сохранены контакты:")};
    // Each book gets its own line with the contact total from BookTotal.
    for (const BookTotal& b : books)
        lines << QStringLiteral("$000E9A0E=\t") + b.name + QStringLiteral(" (") +
                     QString::number(b.contacts) + QStringLiteral(");");
    return lines;
}

QString RestoredReport(int count) {
    // The count is appended as a decimal number.
    return QStringLiteral("0=Количество восстановленных контактов: ") + QString::number(count);
}

}  // namespace backup
