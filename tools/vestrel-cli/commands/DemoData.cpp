/*
 * Fills a session with made-up but repeatable account data: address books with groups and
 * subgroups, mailings, templates, macros, one sent message, one ticket, one invoice and the
 * account fields. A fixed-seed std::mt19937 produces the same data on every run, as long as the
 * draws happen in the same order. Books are built first because mailings take their recipients
 * from the groups gathered then. Each group entry is a separate copy of a book contact, while a
 * mailing shares the group's contact objects.
 */
#include "tools/vestrel-cli/commands/DemoData.h"

#include <QStringList>

#include <random>

#include "model/DateTime.h"
#include "model/TSession.h"

namespace demo {

namespace {

const QStringList kMaleNames = {
    "Александр", "Алексей",  "Андрей",  "Борис",   "Вадим", "Василий", "Виктор",     "Владимир",
    "Геннадий",  "Григорий", "Дмитрий", "Евгений", "Иван",  "Игорь",   "Константин", "Максим",
    "Михаил",    "Николай",  "Олег",    "Павел",   "Роман", "Сергей",  "Степан",     "Юрий"};
const QStringList kFemaleNames = {"Анастасия", "Анна",    "Валентина", "Вера",    "Галина",
                                  "Дарья",     "Евгения", "Екатерина", "Елена",   "Ирина",
                                  "Ксения",    "Любовь",  "Марина",    "Мария",   "Наталья",
                                  "Ольга",     "Полина",  "Светлана",  "Татьяна", "Юлия"};
// Fathers' names give the patronymic: masculine and feminine forms.
const QStringList kPatronymicsM = {"Александрович", "Алексеевич", "Андреевич",    "Борисович",
                                   "Васильевич",    "Викторович", "Владимирович", "Дмитриевич",
                                   "Иванович",      "Игоревич",   "Михайлович",   "Николаевич",
                                   "Олегович",      "Павлович",   "Сергеевич",    "Юрьевич"};
const QStringList kPatronymicsF = {"Александровна", "Алексеевна", "Андреевна",    "Борисовна",
                                   "Васильевна",    "Викторовна", "Владимировна", "Дмитриевна",
                                   "Ивановна",      "Игоревна",   "Михайловна",   "Николаевна",
                                   "Олеговна",      "Павловна",   "Сергеевна",    "Юрьевна"};
// Surnames in the masculine form; the feminine adds "а" (or changes "ий" to "ая").
const QStringList kSurnames = {
    "Иванов",  "Смирнов", "Кузнецов", "Попов",    "Васильев", "Петров",    "Соколов", "Михайлов",
    "Новиков", "Фёдоров", "Морозов",  "Волков",   "Алексеев", "Лебедев",   "Семёнов", "Егоров",
    "Павлов",  "Козлов",  "Степанов", "Николаев", "Орлов",    "Андреев",   "Макаров", "Никитин",
    "Захаров", "Зайцев",  "Соловьёв", "Борисов",  "Яковлев",  "Григорьев", "Романов", "Воробьёв",
    "Сергеев", "Кузьмин", "Фролов",   "Белов",    "Крылов",   "Жуков",     "Баранов", "Беляев"};
const QStringList kTranslit = {
    "ivanov",   "smirnov", "kuznetsov", "popov",    "vasilev",  "petrov",   "sokolov", "mikhailov",
    "novikov",  "fedorov", "morozov",   "volkov",   "alekseev", "lebedev",  "semenov", "egorov",
    "pavlov",   "kozlov",  "stepanov",  "nikolaev", "orlov",    "andreev",  "makarov", "nikitin",
    "zakharov", "zaitsev", "solovev",   "borisov",  "yakovlev", "grigorev", "romanov", "vorobev",
    "sergeev",  "kuzmin",  "frolov",    "belov",    "krylov",   "zhukov",   "baranov", "belyaev"};
const QStringList kBookNames = {"Клиенты", "Партнёры", "Сотрудники", "Поставщики", "Архив"};
const QStringList kGroupNames = {"Постоянные клиенты",
                                 "Новые клиенты",
                                 "VIP",
                                 "Оптовики",
                                 "Бухгалтерия",
                                 "Отдел продаж",
                                 "Склад",
                                 "Доставка",
                                 "Москва",
                                 "Санкт-Петербург",
                                 "Регионы",
                                 "Рассылка новостей"};
const QStringList kSubgroupNames = {"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь"};
const QStringList kDomains = {"mail.ru", "yandex.ru", "gmail.com", "rambler.ru", "bk.ru"};

// Takes names in turn and starts over with a number once the list runs out. With five names, i = 2
// gives the third name alone, and i = 7 gives the third name followed by " 2".
QString Numbered(const QStringList& names, int i) {
    const QString& base = names[i % names.size()];
    const int round = i / int(names.size());
    return round == 0 ? base : base + u' ' + QString::number(round + 1);
}

// Changes a masculine surname into its feminine form: a final "ий" becomes "ая", and any other
// surname gets "а" appended.
QString FemaleSurname(const QString& s) {
    if (s.endsWith(QStringLiteral("ий"))) return s.left(s.size() - 2) + QStringLiteral("ая");
    return s + QStringLiteral("а");
}

// The number of random draws depends on the branches taken, because a birth date costs three draws
// only when it is set and an e-mail costs a domain draw only when it is set. Changing any odds or
// the order of fields therefore changes every contact generated after it. The surname index is
// reused for kTranslit, so the two lists must stay aligned entry by entry; both have 40.
std::shared_ptr<TContact> MakeContact(std::mt19937& rng, int serial) {
    auto c = std::make_shared<TContact>();
    const bool female = rng() % 2;
    const int surname = int(rng() % kSurnames.size());
    c->LName = female ? FemaleSurname(kSurnames[surname]) : kSurnames[surname];
    c->FName =
        female ? kFemaleNames[rng() % kFemaleNames.size()] : kMaleNames[rng() % kMaleNames.size()];
    c->MName = female ? kPatronymicsF[rng() % kPatronymicsF.size()]
                      : kPatronymicsM[rng() % kPatronymicsM.size()];
    // Unique numbers in the mobile range: +79 and nine digits.
    c->Phon = QStringLiteral("+79%1").arg(100000000 + (serial * 7919) % 899999999, 9, 10,
                                          QLatin1Char('0'));
    // About two contacts in three get a birth date. Years run from 1950 to 2004 and days only up
    // to 28, so every drawn month has that day.
    if (rng() % 3 != 0)
        c->BDate =
            datetime::EncodeDate(1950 + int(rng() % 55), 1 + int(rng() % 12), 1 + int(rng() % 28));
    // The address joins the surname's Latin form, the serial and a drawn domain. The serial makes
    // each address differ between contacts.
    if (rng() % 2)
        c->EMail = QStringLiteral("%1%2@%3")
                       .arg(kTranslit[surname])
                       .arg(serial)
                       .arg(kDomains[rng() % kDomains.size()]);
    if (rng() % 10 == 0) c->Info = QStringLiteral("Предпочитает звонки после 18:00");
    if (rng() % 8 == 0) c->F1 = QStringLiteral("Карта лояльности №%1").arg(1000 + serial);
    if (rng() % 50 == 0) c->Status1 = 1;  // on the blacklist
    return c;
}

// The copy is a new object filled by CopyDataFrom, so a group's entry is a different object from
// the book's.
std::shared_ptr<TContact> CopyOf(const TContact& c) {
    auto copy = std::make_shared<TContact>();
    copy->CopyDataFrom(c);
    return copy;
}

}  // namespace

void Fill(TSession& s, const Size& size) {
    // The fixed seed makes every call produce the same contacts, so the data can be compared
    // across runs.
    std::mt19937 rng(20140305);
    const TDateTime today = datetime::Date();
    std::vector<TGroup*> allGroups;

    int serial = 0;
    // The loop runs only when size.books is above zero, so the divisions in inBook are never by
    // zero.
    for (int b = 0; b < size.books; ++b) {
        auto book = std::make_unique<TABook>();
        book->Init();
        book->Name = Numbered(kBookNames, b);
        book->Info = QStringLiteral("Контакты раздела «%1»").arg(book->Name);
        // The order is a group followed by its subgroups, then the next group. Contacts are dealt
        // out round-robin over this order.
        std::vector<TGroup*> places;  // groups and subgroups of this book
        for (int g = 0; g < size.groupsPerBook; ++g) {
            auto group = std::make_unique<TGroup>();
            group->Init();
            group->Name = Numbered(kGroupNames, g);
            places.push_back(group.get());
            for (int sg = 0; sg < size.subgroupsPerGroup; ++sg) {
                auto sub = std::make_unique<TGroup>();
                sub->Init();
                sub->Name = Numbered(kSubgroupNames, sg);
                places.push_back(sub.get());
                group->SubGroups.push_back(std::move(sub));
            }
            book->Groups.push_back(std::move(group));
        }
        // Spreads the contacts evenly and gives the first books one extra each for the remainder:
        // 10 contacts over 3 books gives 4, 3 and 3.
        const int inBook = size.contacts / size.books + (b < size.contacts % size.books ? 1 : 0);
        for (int i = 0; i < inBook; ++i) {
            auto c = MakeContact(rng, ++serial);
            // The book holds every contact; a group or subgroup holds a copy of it.
            if (!places.empty()) places[i % places.size()]->Contacts.push_back(CopyOf(*c));
            book->Contacts.push_back(std::move(c));
        }
        // Collected across all books, this list is the pool that mailings draw their recipients
        // from below.
        allGroups.insert(allGroups.end(), places.begin(), places.end());
        s.ABooks.push_back(std::move(book));
    }

    const QStringList mailingTexts = {
        "%I, только в эти выходные скидка 20% на всё! Ждём вас.",
        "%F %I %O, напоминаем о записи на %D. Ответьте 1 для подтверждения.",
        "%I, поздравляем с днём рождения! Дарим купон на 500 рублей.",
        "Уважаемый(ая) %FIO, ваш заказ готов к выдаче.", "%I, новая коллекция уже в магазине!"};
    for (int m = 0; m < size.mailings; ++m) {
        auto mailing = std::make_unique<TMailing>();
        mailing->Init();
        mailing->Name = QStringLiteral("Рассылка %1").arg(m + 1);
        mailing->Sign = QStringLiteral("VESTREL");
        // Dates are spaced one step apart and end one step before today. With 3 mailings they are
        // today - 3, today - 2 and today - 1.
        mailing->Date = today - (size.mailings - m);
        mailing->Text = mailingTexts[m % mailingTexts.size()];
        // Only the second mailing gets e-mail addresses, and only when size.mailings is at least
        // 2.
        if (m == 1) {  // an e-mail mailing
            mailing->Name = QStringLiteral("Новости месяца");
            mailing->SEMail = QStringLiteral("info@example.ru");
            mailing->REMail = QStringLiteral("reply@example.ru");
            mailing->Text1 = QStringLiteral("Новости и акции месяца");
        }
        // Recipients are the very contacts of the groups they were picked from.
        int added = 0;
        // Starts at group m and goes round the pool at most once until enough recipients are
        // gathered. With 5 groups and m = 2 it visits groups 2, 3, 4, 0 and 1. When the pool is
        // empty the condition fails at once, so the modulo is never reached.
        for (std::size_t g = m; added < size.recipientsPerMailing && g < m + allGroups.size();
             ++g) {
            TGroup* group = allGroups[g % allGroups.size()];
            for (const auto& c : group->Contacts) {
                if (added >= size.recipientsPerMailing) break;
                // This pushes the group's own shared pointer, so the mailing and the group hold
                // the same contact object.
                mailing->Contacts.push_back(c);
                ++added;
            }
        }
        s.Mailings.push_back(std::move(mailing));
    }

    const std::pair<const char*, const char*> templates[] = {
        {"С днем рождения!", "%I, с днем рожения!"},
        {"Напоминание о записи", "%I %O, напоминаем: вы записаны на %D."},
        {"Заказ готов", "Ваш заказ готов. Ждём вас с 9:00 до 21:00."},
        {"Акция", "Только сегодня скидка 15% по кодовому слову ВЕСНА."}};
    for (const auto& [name, text] : templates) {
        auto t = std::make_unique<TTemplate>();
        t->Name = QString::fromUtf8(name);
        t->Text = QString::fromUtf8(text);
        s.Templates.push_back(std::move(t));
    }
    for (const auto& [name, value] :
         {std::pair{"%SHOP", "Магазин «Ромашка»"}, std::pair{"%PHONE", "+7 (495) 123-45-67"}}) {
        auto m = std::make_unique<TMacros>();
        m->Name = QString::fromUtf8(name);
        m->Value = QString::fromUtf8(value);
        s.Macroses.push_back(std::move(m));
    }

    auto sent = std::make_unique<TSMessage>();
    sent->Init();
    // The date offset is combined with a time of day, which places the message two steps before
    // today at 10:30.
    sent->Date = today - 2 + datetime::EncodeTime(10, 30, 0);
    sent->Text = QStringLiteral("Новости и акции месяца: скидки до 30%");
    sent->Sign = QStringLiteral("info@example.ru");
    sent->Contacts.Add(QStringLiteral("ivanov1@mail.ru=1"));
    sent->Contacts.Add(QStringLiteral("petrova2@yandex.ru=1"));
    s.SEmlMessages.push_back(std::move(sent));

    auto ticket = std::make_unique<TTicket>();
    ticket->ID = QStringLiteral("1024");
    ticket->Date_in = today - 3 + datetime::EncodeTime(11, 15, 0);
    // The answer time is set after the request time, as an answered ticket needs.
    ticket->Date_out = today - 2 + datetime::EncodeTime(9, 40, 0);
    ticket->Text_in = QStringLiteral("Прошу зарегистрировать подпись отправителя ROMASHKA");
    ticket->Text_out = QStringLiteral("Подпись зарегистрирована.");
    ticket->Status = 2;  // answered: the service reports such a request closed
    ticket->Status_r = 1;
    s.Tickets.push_back(std::move(ticket));

    auto invoice = std::make_unique<TInvoice>();
    invoice->No = QStringLiteral("2014-0315");
    invoice->Date_in = today - 10 + datetime::EncodeTime(14, 0, 0);
    invoice->Text = QStringLiteral("Оплата 1000 SMS");
    invoice->Status = 2;
    invoice->Summ = QStringLiteral("950.00");
    invoice->SmsCnt = QStringLiteral("1000");
    invoice->SmsPrice = QStringLiteral("0.95");
    s.Invoices.push_back(std::move(invoice));

    // The demo account of the local sandbox service.
    s.Login = QStringLiteral("demo");
    // These are the fixed demo account values, and Fill overwrites any login already held by the
    // session.
    s.Pswd = QStringLiteral("demo");
    s.PrgPswd = QStringLiteral("0");
    s.EMail = QStringLiteral("demo@example.ru");
    s.Treaty = QStringLiteral("Д-0001");
    // Both dates are set to the same fixed early date.
    s.b_cloud_date = datetime::EncodeDate(1900, 1, 1);
    s.b_local_date = datetime::EncodeDate(1900, 1, 1);
}

}  // namespace demo
