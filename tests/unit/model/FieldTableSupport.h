#pragma once
// Test helpers driven by the field table: give every stored field a value of its own, and
// compare two objects field by field (the path of the first difference, for failures).
// A field added to the table is covered by every test that uses these.
#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

#include "model/DateTime.h"
#include "model/SessionFields.h"
#include "model/SessionSnapshot.h"

namespace fieldtest {

// Fills every stored field of `o` with a value no other field has (texts "Name-7", numbers,
// dates and date-times of distinct days, two-line lists, two items per list), from `*next` on.
// Flags become true; references point to the last object of their list. Subgroups go two
// levels deep. Fields that the reader never takes back (`keep`) are left as they are.
template <class T, class Keep>
void FillEverything(T& o, int* next, Keep keep, int depth = 0) {
    using fields::Kind;
    fields::ForEach<T>([&](const auto& row) {
        using Row = std::remove_cvref_t<decltype(row)>;
        if constexpr (Row::kind == Kind::Empty || Row::kind == Kind::Ref) {
            return;
        } else {
            if (keep(row)) return;
            const int n = (*next)++;
            const QString text =
                QString::fromLatin1(row.name.Ascii().data(),
                                    static_cast<qsizetype>(row.name.Ascii().size())) +
                u'-' + QString::number(n);
            if constexpr (Row::kind == Kind::Text)
                o.*row.member = text;
            else if constexpr (Row::kind == Kind::Int)
                o.*row.member = n;
            else if constexpr (Row::kind == Kind::Flag)
                o.*row.member = true;
            else if constexpr (Row::kind == Kind::Date)
                o.*row.member = datetime::EncodeDate(2000, 1, 1) + n;
            else if constexpr (Row::kind == Kind::DateTime)
                o.*row.member = datetime::EncodeDate(2000, 1, 1) + n +
                                datetime::EncodeTime(n % 24, n % 60, (n * 7) % 60);
            else if constexpr (Row::kind == Kind::Lines) {
                (o.*row.member).Clear();
                (o.*row.member).Add(text + QStringLiteral("=a"));
                (o.*row.member).Add(text + QStringLiteral("=b"));
            } else if constexpr (Row::kind == Kind::List) {
                auto& list = o.*row.member;
                list.clear();
                using Item = typename Row::Item;
                if (std::is_same_v<Item, TGroup> && depth >= 3) return;
                for (int i = 0; i < 2; ++i) {
                    list.push_back(fields::NewItem<typename Row::Type::value_type>());
                    FillEverything(*list.back(), next, keep, depth + 1);
                }
            }
        }
    });
    fields::ForEach<T>([&](const auto& row) {
        using Row = std::remove_cvref_t<decltype(row)>;
        if constexpr (Row::kind == Kind::Ref) {
            const auto& among = o.*row.among;
            o.*row.member = among.empty() ? nullptr : among.back().get();
        }
    });
}

// Every field a session's reader takes back: all but Ver (the running program's).
inline void FillSession(TSession& s, int first = 1) {
    int next = first;
    FillEverything(s, &next, [](const auto& row) { return row.name.Ascii() == "Ver"; });
}

// Empty when a and b hold the same stored content; else the path of the first difference,
// e.g. "Session/ABooks[1]/Contacts[0]/MCnt: 7 != 8".
template <class T>
std::string Difference(const T& a, const T& b, const std::string& path = {}) {
    using fields::Kind;
    std::string found;
    const std::string here = (path.empty() ? std::string() : path + '/') +
                             std::string(fields::Table<T>::element.Ascii());
    fields::ForEach<T>([&](const auto& row) {
        using Row = std::remove_cvref_t<decltype(row)>;
        if (!found.empty()) return;
        const std::string at = here + '/' + std::string(row.name.Ascii());
        if constexpr (Row::kind == Kind::Empty) {
            return;
        } else if constexpr (Row::kind == Kind::List) {
            const auto& x = a.*row.member;
            const auto& y = b.*row.member;
            if (x.size() != y.size()) {
                found =
                    at + ": " + std::to_string(x.size()) + " items != " + std::to_string(y.size());
                return;
            }
            for (std::size_t i = 0; i < x.size() && found.empty(); ++i)
                found = Difference(*x[i], *y[i], at + '[' + std::to_string(i) + ']');
        } else if constexpr (Row::kind == Kind::Ref) {
            const int x = fields::RefId(row, a), y = fields::RefId(row, b);
            if (x != y) found = at + ": " + std::to_string(x) + " != " + std::to_string(y);
        } else if constexpr (Row::kind == Kind::Lines) {
            if ((a.*row.member).Lines() != (b.*row.member).Lines())
                found = at + ": " + (a.*row.member).Text().toStdString() +
                        " != " + (b.*row.member).Text().toStdString();
        } else if constexpr (Row::kind == Kind::Text) {
            if (a.*row.member != b.*row.member)
                found = at + ": " + (a.*row.member).toStdString() +
                        " != " + (b.*row.member).toStdString();
        } else {
            if (a.*row.member != b.*row.member)
                found = at + ": " + std::to_string(a.*row.member) +
                        " != " + std::to_string(b.*row.member);
        }
    });
    return found;
}

// Date fields as the file holds them: the day alone.
template <class T>
void ToDays(T& o) {
    fields::ForEach<T>([&](const auto& row) {
        using Row = std::remove_cvref_t<decltype(row)>;
        if constexpr (Row::kind == fields::Kind::Date) {
            o.*row.member = std::trunc(o.*row.member);
        } else if constexpr (Row::kind == fields::Kind::List) {
            for (auto& item : o.*row.member) ToDays(*item);
        }
    });
}

// What the reader gives back from a file written from `s` now: its stored content sorted as
// the file is, dates as days, then tickets and invoices in the reader's own order.
inline std::unique_ptr<TSession> AsReadBack(const TSession& s) {
    auto expected = sessionfile::TakeSnapshot(s);
    sessionfile::SortForFile(*expected);
    ToDays(*expected);
    std::stable_sort(expected->Tickets.begin(), expected->Tickets.end(),
                     [](const auto& a, const auto& b) { return a->Date_in > b->Date_in; });
    std::stable_sort(expected->Invoices.begin(), expected->Invoices.end(),
                     [](const auto& a, const auto& b) { return a->No > b->No; });
    return expected;
}

}  // namespace fieldtest
