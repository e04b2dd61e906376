#pragma once
// The stored fields of every class of the session file, listed once, in the file's order.
//
// Each row names an element, says its kind and how to reach the value (a member pointer).
// The XML writer, the snapshot copy, `vestrel-cli dump` and the every-field tests walk these
// rows; the reader keeps its own reading rule per field (must convert, empty reads 0, read
// order, partial objects) but takes each field's element name and kind from its row
// (fields::RowOf<&Class::Member>()). Adding a stored field is one row here plus its reading
// rule in SessionReader.cpp.
//
// Kinds as the file holds them:
//   Text      the text as it is                         <Phon>+79001234567</Phon>
//   Int       a whole number                            <MCnt>4</MCnt>
//   Flag      -1 (true) or 0                            <Set1>-1</Set1>
//   Date      DD.MM.YYYY                                <BDate>12.05.1985</BDate>
//   DateTime  DD.MM.YYYY H:mm:ss, the date alone at midnight
//   Lines     a line list, every line followed by CR LF
//   List      child objects, each its own element:      <Contacts><Contact>...</Contact></Contacts>
//   Ref       the ID of an object of another list, -1 for none (dump: null)
//   Empty     an element always written empty: the list it names is not stored
#include <cstddef>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "model/TSession.h"

namespace fields {

enum class Kind { Text, Int, Flag, Date, DateTime, Lines, List, Ref, Empty };

// An ASCII element name known at compile time, in the two forms the reader (UTF-8) and the
// writer (UTF-16) use.
class Name {
public:
    static constexpr std::size_t kMax = 24;
    consteval Name(const char* s) {
        while (s[size_]) {
            if (size_ + 1 >= kMax || static_cast<unsigned char>(s[size_]) > 0x7F)
                throw "element names are short ASCII texts";
            ascii_[size_] = s[size_];
            wide_[size_] = static_cast<char16_t>(s[size_]);
            ++size_;
        }
    }
    constexpr std::string_view Ascii() const { return {ascii_, size_}; }
    constexpr std::u16string_view Wide() const { return {wide_, size_}; }

private:
    char ascii_[kMax]{};
    char16_t wide_[kMax]{};
    std::size_t size_ = 0;
};

// A value held in a member of T.
template <class T, class V, Kind K>
struct Value {
    using Owner = T;
    using Type = V;
    static constexpr Kind kind = K;
    Name name;
    V T::*member;
};

template <class T>
using Text = Value<T, QString, Kind::Text>;
template <class T>
using Int = Value<T, int, Kind::Int>;
template <class T>
using Flag = Value<T, bool, Kind::Flag>;
template <class T>
using Date = Value<T, TDateTime, Kind::Date>;
template <class T>
using DateTime = Value<T, TDateTime, Kind::DateTime>;
template <class T>
using Lines = Value<T, LineList, Kind::Lines>;

// A list of owned child objects (std::unique_ptr or std::shared_ptr items).
template <class T, class L>
struct List {
    using Owner = T;
    using Type = L;
    using Item = typename L::value_type::element_type;
    static constexpr Kind kind = Kind::List;
    Name name;
    L T::*member;
};

// A pointer to one object of the owner's list `among`, stored as that object's ID.
template <class T, class R>
struct Ref {
    using Owner = T;
    using Type = R*;
    static constexpr Kind kind = Kind::Ref;
    Name name;
    R* T::*member;
    OwnedList<R> T::*among;
    int R::*id;
};

// An element written empty whatever the owner holds.
template <class T>
struct Empty {
    using Owner = T;
    static constexpr Kind kind = Kind::Empty;
    Name name;
};

// Table<T>::element is the element of one T; Table<T>::rows its fields in the file's order.
template <class T>
struct Table;

template <>
struct Table<TContact> {
    using C = TContact;
    static constexpr Name element{"Contact"};
    static constexpr std::tuple rows{
        Text<C>{"Phon", &C::Phon},    Text<C>{"FName", &C::FName},    Text<C>{"MName", &C::MName},
        Text<C>{"LName", &C::LName},  Date<C>{"BDate", &C::BDate},    Text<C>{"F1", &C::F1},
        Text<C>{"F2", &C::F2},        Date<C>{"F3", &C::F3},          Text<C>{"Info", &C::Info},
        Int<C>{"Status", &C::Status}, Int<C>{"Status1", &C::Status1}, Int<C>{"MCnt", &C::MCnt},
        Text<C>{"EMail", &C::EMail},
    };
};

template <>
struct Table<TGroup> {
    using G = TGroup;
    static constexpr Name element{"Group"};
    static constexpr std::tuple rows{
        Text<G>{"Name", &G::Name},
        Text<G>{"Info", &G::Info},
        List<G, ContactList>{"Contacts", &G::Contacts},
        List<G, GroupList>{"SubGroups", &G::SubGroups},
    };
};

template <>
struct Table<TABook> {
    using B = TABook;
    static constexpr Name element{"ABook"};
    static constexpr std::tuple rows{
        Text<B>{"Name", &B::Name},
        Text<B>{"Info", &B::Info},
        Int<B>{"Status", &B::Status},
        List<B, ContactList>{"Contacts", &B::Contacts},
        List<B, GroupList>{"Groups", &B::Groups},
    };
};

template <>
struct Table<TMailing> {
    using M = TMailing;
    static constexpr Name element{"Mailing"};
    static constexpr std::tuple rows{
        Text<M>{"Name", &M::Name},
        Text<M>{"Sign", &M::Sign},
        Date<M>{"Date", &M::Date},  // the day only; the reader takes a date-time
        Text<M>{"Text", &M::Text},
        Text<M>{"Text1", &M::Text1},
        Int<M>{"Status", &M::Status},
        Text<M>{"SEMail", &M::SEMail},
        Text<M>{"REMail", &M::REMail},
        List<M, ContactList>{"Contacts", &M::Contacts},  // recipients, in their own order
    };
};

template <>
struct Table<TTemplate> {
    static constexpr Name element{"Template"};
    static constexpr std::tuple rows{
        Text<TTemplate>{"Name", &TTemplate::Name},
        Text<TTemplate>{"Text", &TTemplate::Text},
    };
};

template <>
struct Table<TMacros> {
    static constexpr Name element{"Macros"};
    static constexpr std::tuple rows{
        Text<TMacros>{"Name", &TMacros::Name},
        Text<TMacros>{"Value", &TMacros::Value},
    };
};

template <>
struct Table<TSMessage> {
    using S = TSMessage;
    static constexpr Name element{"SMessage"};
    static constexpr std::tuple rows{
        DateTime<S>{"Date", &S::Date},
        Text<S>{"Text", &S::Text},
        Text<S>{"Text1", &S::Text},  // the text a second time: the reader takes it from here
        Text<S>{"Sign", &S::Sign},
        Lines<S>{"Contacts", &S::Contacts},
        Lines<S>{"TextInserts", &S::TextInserts},
        Int<S>{"Status", &S::Status},
        Int<S>{"SMSC", &S::SMSC},
        Text<S>{"c1", &S::c1},
    };
};

template <>
struct Table<TTicket> {
    using T = TTicket;
    static constexpr Name element{"Ticket"};
    static constexpr std::tuple rows{
        Text<T>{"ID", &T::ID},
        DateTime<T>{"Date_in", &T::Date_in},
        DateTime<T>{"Date_out", &T::Date_out},
        Text<T>{"Text_in", &T::Text_in},
        Text<T>{"Text_out", &T::Text_out},
        Int<T>{"Status", &T::Status},
        Int<T>{"Status_r", &T::Status_r},
    };
};

template <>
struct Table<TInvoice> {
    using I = TInvoice;
    static constexpr Name element{"Invoice"};
    static constexpr std::tuple rows{
        Text<I>{"No", &I::No},
        DateTime<I>{"Date_in", &I::Date_in},
        Text<I>{"Text", &I::Text},
        Int<I>{"Status", &I::Status},
        Text<I>{"Summ", &I::Summ},
        Text<I>{"SmsCnt", &I::SmsCnt},
        Text<I>{"SmsPrice", &I::SmsPrice},
    };
};

template <>
struct Table<TSMSCenter> {
    using G = TSMSCenter;
    static constexpr Name element{"SMSC"};
    static constexpr std::tuple rows{
        Int<G>{"ID", &G::ID},
        Text<G>{"Name", &G::Name},
        Text<G>{"Site", &G::Site},
        Text<G>{"Login", &G::Login},
        Text<G>{"Paswd", &G::Paswd},
        Lines<G>{"Signs", &G::Signs},
        Text<G>{"ShortName", &G::ShortName},
    };
};

template <>
struct Table<TSession> {
    using S = TSession;
    static constexpr Name element{"Session"};
    static constexpr std::tuple rows{
        Date<S>{"Date", &S::Date},  // the day only; the reader takes a date-time
        Text<S>{"Login", &S::Login},
        Text<S>{"Pswd", &S::Pswd},
        Text<S>{"PrgPswd", &S::PrgPswd},
        Text<S>{"EMail", &S::EMail},
        Text<S>{"Ver", &S::Ver},  // written, never read: the running program's version counts
        Int<S>{"Status", &S::Status},
        Text<S>{"Treaty", &S::Treaty},
        Ref<S, TSMSCenter>{"ActiveSMSC", &S::ActiveSMSC, &S::SMSCs, &TSMSCenter::ID},
        Text<S>{"Proxy_Server", &S::Proxy_Server},
        Text<S>{"Proxy_Port", &S::Proxy_Port},
        Text<S>{"Proxy_User", &S::Proxy_User},
        Text<S>{"Proxy_Pass", &S::Proxy_Pass},
        Flag<S>{"Set1", &S::Set1},
        Flag<S>{"Set2", &S::Set2},
        Date<S>{"b_cloud_date", &S::b_cloud_date},
        Date<S>{"b_local_date", &S::b_local_date},
        Text<S>{"b_local_path", &S::b_local_path},
        Text<S>{"Smtp_Server", &S::Smtp_Server},
        Int<S>{"Smtp_Port", &S::Smtp_Port},
        Int<S>{"Smtp_Tls", &S::Smtp_Tls},
        Text<S>{"Smtp_User", &S::Smtp_User},
        Text<S>{"Smtp_Pass", &S::Smtp_Pass},
        Lines<S>{"Smtp_Senders", &S::Smtp_Senders},
        List<S, OwnedList<TABook>>{"ABooks", &S::ABooks},
        List<S, OwnedList<TMailing>>{"Mailings", &S::Mailings},
        List<S, OwnedList<TTemplate>>{"Templates", &S::Templates},
        List<S, OwnedList<TMacros>>{"Macroses", &S::Macroses},
        Empty<S>{"SMessages"},  // the sent-message records of the run are not kept
        List<S, OwnedList<TSMessage>>{"SEmlMessages", &S::SEmlMessages},
        List<S, OwnedList<TTicket>>{"Tickets", &S::Tickets},
        List<S, OwnedList<TInvoice>>{"Invoices", &S::Invoices},
        List<S, OwnedList<TSMSCenter>>{"SMSCs", &S::SMSCs},
    };
};

// Calls f(row) for every row of T's table, in order.
template <class T, class F>
constexpr void ForEach(F&& f) {
    std::apply([&](const auto&... row) { (f(row), ...); }, Table<T>::rows);
}

namespace detail {
template <class M>
struct MemberOf;
template <class T, class V>
struct MemberOf<V T::*> {
    using Owner = T;
};

template <auto Member, class Row>
consteval bool Holds(const Row& row) {
    if constexpr (requires { row.member; }) {
        if constexpr (std::is_same_v<decltype(row.member), decltype(Member)>)
            return row.member == Member;
    }
    return false;
}

// Position of the nth row (from 0) whose member is `Member`.
template <auto Member, int Nth>
consteval std::size_t IndexOf() {
    using T = typename MemberOf<decltype(Member)>::Owner;
    constexpr auto& rows = Table<T>::rows;
    std::size_t found = std::tuple_size_v<std::remove_cvref_t<decltype(rows)>>;
    int seen = 0;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((Holds<Member>(std::get<I>(rows)) && seen++ == Nth ? (found = I, true) : false), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(rows)>>>{});
    return found;
}
}  // namespace detail

// The row of a member (the nth one when a member is written more than once); a member that is
// not in its class's table does not compile.
template <auto Member, int Nth = 0>
constexpr const auto& RowOf() {
    using T = typename detail::MemberOf<decltype(Member)>::Owner;
    constexpr std::size_t i = detail::IndexOf<Member, Nth>();
    static_assert(i < std::tuple_size_v<std::remove_cvref_t<decltype(Table<T>::rows)>>,
                  "the member is not a stored field");
    return std::get<i>(Table<T>::rows);
}

// A new, empty item for a list of unique_ptr or shared_ptr.
template <class Ptr>
Ptr NewItem() {
    using Item = typename Ptr::element_type;
    if constexpr (std::is_same_v<Ptr, std::shared_ptr<Item>>)
        return std::make_shared<Item>();
    else
        return std::make_unique<Item>();
}

// Copies every stored field of `from` into the fresh object `to`; child objects are copied
// too, never shared (texts share their characters, which Qt copies on write). Fields that are
// not stored keep `to`'s values.
template <class T>
void CopyStored(const T& from, T& to) {
    ForEach<T>([&](const auto& row) {
        using Row = std::remove_cvref_t<decltype(row)>;
        if constexpr (Row::kind == Kind::List) {
            const auto& src = from.*row.member;
            auto& dst = to.*row.member;
            dst.clear();
            dst.reserve(src.size());
            for (const auto& item : src) {
                auto copy = NewItem<typename Row::Type::value_type>();
                CopyStored(*item, *copy);
                dst.push_back(std::move(copy));
            }
        } else if constexpr (Row::kind == Kind::Ref) {
            // Settled below, once the list it points into is copied.
        } else if constexpr (Row::kind != Kind::Empty) {
            to.*row.member = from.*row.member;
        }
    });
    ForEach<T>([&](const auto& row) {
        using Row = std::remove_cvref_t<decltype(row)>;
        if constexpr (Row::kind == Kind::Ref) {
            to.*row.member = nullptr;
            const auto& src = from.*row.among;
            for (std::size_t i = 0; i < src.size(); ++i)
                if (src[i].get() == from.*row.member) {
                    to.*row.member = (to.*row.among)[i].get();
                    break;
                }
        }
    });
}

// The ID a reference is written as: -1 for none.
template <class Row>
int RefId(const Row& row, const typename Row::Owner& o) {
    const auto* target = o.*row.member;
    return target ? target->*row.id : -1;
}

}  // namespace fields
