#pragma once
// Address books written out for comparisons, and a set of books that a round trip through a
// file or the service must bring back as they were. Header-only.
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "model/DateTime.h"
#include "model/TABook.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"

namespace testsupport {

namespace outline_detail {
inline void Contacts(const ContactList& list, int depth, QStringList& lines) {
    for (const auto& c : list)
        lines << QString(depth * 2, u' ') + QStringLiteral("- ") +
                     QStringList{c->Phon, c->LName, c->FName, c->MName,
                                 datetime::DateToText(c->BDate), c->Info, c->EMail}
                         .join(u'|') +
                     (c->Status1 ? QStringLiteral("|ЧС") : QString());
}
inline void Groups(const GroupList& groups, int depth, QStringList& lines) {
    for (const auto& g : groups) {
        lines << QString(depth * 2, u' ') + g->Name + u'/' + g->Info;
        Contacts(g->Contacts, depth + 1, lines);
        Groups(g->SubGroups, depth + 1, lines);
    }
}
}  // namespace outline_detail

// One line per book ("Name/Info"), group (indented by depth) and contact
// ("- phone|surname|first|patronymic|birth date|notes|e-mail", "|ЧС" when blacklisted).
inline QStringList Outline(const std::vector<std::unique_ptr<TABook>>& books) {
    QStringList lines;
    for (const auto& b : books) {
        lines << b->Name + u'/' + b->Info;
        outline_detail::Contacts(b->Contacts, 1, lines);
        outline_detail::Groups(b->Groups, 1, lines);
    }
    return lines;
}

// Books with separators and escape characters in names and notes, line breaks, a subgroup
// two levels down, same-name sibling groups and books, empty books and groups, unknown birth
// dates, a group without a name, a foreign and an empty phone: 7 contacts.
inline void AddTrickyBooks(TSession& s) {
    TABook* a = AddBook(s, QStringLiteral("Клиенты *;~% 100%+"));
    a->Info = QStringLiteral("Описание\nв две строки");
    a->Contacts.push_back(Contact(QStringLiteral("+79001234567"),
                                  {.LName = QStringLiteral("Петров"),
                                   .FName = QStringLiteral("Пётр"),
                                   .BDate = datetime::EncodeDate(1980, 2, 1),
                                   .EMail = QStringLiteral("petrov@example.ru")}));
    a->Contacts[0]->Info = QStringLiteral("C++ и ~тильда~; звёздочка * 50%");
    a->Contacts.push_back(Contact(QStringLiteral("38050123456"), QStringLiteral("Иностранный")));
    a->Contacts.push_back(Contact(QString(), QStringLiteral("Без номера")));
    TGroup* vip = AddGroup(a->Groups, QStringLiteral("VIP"));
    vip->Contacts.push_back(Contact(QStringLiteral("+79001111111"), QStringLiteral("Первый VIP")));
    TGroup* sub = AddGroup(vip->SubGroups, QStringLiteral("Подгруппа"));
    sub->Contacts.push_back(Contact(QStringLiteral("+79002222222"), QStringLiteral("В подгруппе")));
    AddGroup(sub->SubGroups, QStringLiteral("Пустая глубже"));
    AddGroup(vip->SubGroups, QStringLiteral("Подгруппа"));  // a same-name sibling
    TGroup* vip2 = AddGroup(a->Groups, QStringLiteral("VIP"));  // and at the top
    vip2->Info = QStringLiteral("вторая");
    vip2->Contacts.push_back(Contact(QStringLiteral("+79003333333"), QStringLiteral("Второй VIP")));
    AddGroup(AddBook(s, QStringLiteral("Пустая книга"))->Groups, QString());  // a group without a name
    TABook* twin = AddBook(s, QStringLiteral("Клиенты *;~% 100%+"));  // the first book's name
    twin->Info = a->Info;
    AddGroup(twin->Groups, QStringLiteral("VIP"))
        ->Contacts.push_back(Contact(QStringLiteral("+79004444444"), QStringLiteral("Двойник")));
}

// Outline(books) of AddTrickyBooks as a restore at `stamp` ("BK <time>: ") names them.
inline QStringList RestoredTrickyOutline(const std::vector<std::unique_ptr<TABook>>& saved,
                                         const QString& stamp) {
    QStringList lines = Outline(saved);
    for (QString& line : lines)
        if (!line.startsWith(u' ')) line.prepend(stamp);
    return lines;
}

}  // namespace testsupport
