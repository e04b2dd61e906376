// The main menu and the context menus of the main window. Every command exists with its
// caption; a command whose feature is not part of this build yet is disabled, and "Открыть",
// "Сохранить", "Отменить" and "Найти" are disabled for good.
#include <QMenuBar>

#include "app/TForm1.h"

namespace {

// Adds an item; `run` empty means the command is not available.
QAction* Item(QMenu* menu, const char* name, const QString& caption,
              std::function<void()> run = {}) {
    QAction* action = menu->addAction(caption);
    if (name) action->setObjectName(QString::fromLatin1(name));
    if (run)
        QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] { run(); });
    else
        action->setEnabled(false);
    return action;
}

QMenu* Sub(QMenu* menu, const char* name, const QString& caption) {
    QMenu* sub = menu->addMenu(caption);
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

}  // namespace

void TForm1::BuildMainMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* contacts = bar->addMenu(QStringLiteral("&Управление контактами"));
    contacts->menuAction()->setObjectName(QStringLiteral("N1"));
    QMenu* book = Sub(contacts, "N2", QStringLiteral("Адресная книга"));
    Item(book, "N6", QStringLiteral("Создать"));
    Item(book, "N7", QStringLiteral("Открыть"));
    Item(book, "N9", QStringLiteral("Сохранить"));
    QMenu* groups = Sub(contacts, "N3", QStringLiteral("Группы"));
    Item(groups, "N10", QStringLiteral("Создать"));
    QMenu* people = Sub(contacts, "N4", QStringLiteral("Контакты"));
    Item(people, "N12", QStringLiteral("Создать"));
    QMenu* import = Sub(people, "N5", QStringLiteral("Импортировать"));
    Item(import, "N13", QStringLiteral("Microsoft Excel (.csv)"));
    Item(import, "N8", QStringLiteral("Drobnik 3.x"));
    Item(import, "vCard5", QStringLiteral("vCard 3.0"));
    QMenu* exportMenu = Sub(people, "N11", QStringLiteral("Экспортировать"));
    Item(exportMenu, "N14", QStringLiteral("Microsoft Excel (.xls)"));
    Item(exportMenu, "vCard6", QStringLiteral("vCard 3.0"));
    contacts->addSeparator();
    QMenu* backup = Sub(contacts, "N17", QStringLiteral("Резервирование (BackUp)"));
    Item(backup, "N30", QStringLiteral("Сохранить в облако"));
    Item(backup, "N31", QStringLiteral("Восстановить из облака"));
    contacts->addSeparator();
    Item(contacts, "N22", QStringLiteral("Выход"), [this] { N22Click(); });

    QMenu* edit = bar->addMenu(QStringLiteral("Редактирование"));
    edit->menuAction()->setObjectName(QStringLiteral("N18"));
    Item(edit, "N19", QStringLiteral("Отменить"));
    Item(edit, "N20", QStringLiteral("Найти"));

    QAction* batch = bar->addAction(QStringLiteral("Пакетная рассылка"));
    batch->setObjectName(QStringLiteral("N46"));
    batch->setEnabled(false);

    QMenu* settings = bar->addMenu(QStringLiteral("Настройки"));
    settings->menuAction()->setObjectName(QStringLiteral("N15"));
    connect(settings, &QMenu::aboutToShow, this, [this] { N15Click(); });
    Item(settings, "N26", QStringLiteral("Очистить историю рассылок"));
    Item(settings, "N27", QStringLiteral("Очистить историю счетов"));
    Item(settings, "N28", QStringLiteral("Изменить учетные данные (логин и пароль)"));
    Item(settings, "N35", QStringLiteral("Автоматическая отправка"), [this] { OpenSection(6); });
    QAction* separator = settings->addSeparator();
    separator->setObjectName(QStringLiteral("N36"));
    separator->setVisible(false);
    QMenu* centres = Sub(settings, "N37", QStringLiteral("Выбрать СМС-Центр (Сервис отправки)"));
    centres->menuAction()->setVisible(false);
    Item(centres, "N38", QStringLiteral("Vestrel"))->setData(0);
    Item(centres, "N49", QStringLiteral("SMS Ассистент"))->setData(1);
    Item(centres, "N50", QStringLiteral("Devino"))->setData(2);

    QAction* about = bar->addAction(QStringLiteral("О программе"));
    about->setObjectName(QStringLiteral("N16"));
    connect(about, &QAction::triggered, this, [this] { N16Click(); });
}

void TForm1::BuildPopupMenus() {
    auto popup = [this](int n) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("PopupMenu") + QString::number(n));
        popups_.insert(n, menu);
        return menu;
    };

    QMenu* list = popup(1);  // contacts list
    Item(list, "MenuItem14", QStringLiteral("Добавить контакт"));
    Item(list, "MenuItem15", QStringLiteral("Изменить"));
    Sub(list, "MenuItem17", QStringLiteral("Копировать контакты в"))->setEnabled(false);
    Sub(list, "MenuItem18", QStringLiteral("Переместить контакты в"))->setEnabled(false);
    Item(list, "MenuItem16", QStringLiteral("Удалить"));
    QMenu* listImport = Sub(list, "MenuItem19", QStringLiteral("Импортировать контакты"));
    Item(listImport, "MenuItem20", QStringLiteral("Microsoft Excel"));
    Item(listImport, "vCard3", QStringLiteral("vCard"));
    QMenu* listExport = Sub(list, "MenuItem21", QStringLiteral("Экспортировать контакты"));
    Item(listExport, "MenuItem22", QStringLiteral("Microsoft Excel"));
    Item(listExport, "vCard2", QStringLiteral("vCard"));
    Item(list, "N24", QStringLiteral("Добавить в черный список"));
    Item(list, "N25", QStringLiteral("Удалить из черного списка"));

    QMenu* tree = popup(5);  // address book tree
    Item(tree, "N29", QStringLiteral("Добавить адресную книгу"));
    Item(tree, "MenuItem3", QStringLiteral("Добавить группу"));
    Item(tree, "MenuItem4", QStringLiteral("Добавить контакт"));
    Item(tree, "MenuItem6", QStringLiteral("Изменить"));
    Item(tree, "MenuItem7", QStringLiteral("Удалить"));
    QMenu* treeImport = Sub(tree, "MenuItem10", QStringLiteral("Импортировать контакты"));
    Item(treeImport, "MenuItem11", QStringLiteral("Microsoft Excel"));
    Item(treeImport, "MenuItem12", QStringLiteral("Drobnik 3.x"))->setVisible(false);
    Item(treeImport, "vCard1", QStringLiteral("vCard"));
    QMenu* treeExport = Sub(tree, "MenuItem13", QStringLiteral("Экспортировать контакты"));
    Item(treeExport, "MenuItem23", QStringLiteral("Microsoft Excel"));
    Item(treeExport, "vCard4", QStringLiteral("vCard"));

    QMenu* templates = popup(3);  // "Шаблон" button; template items go before "Новый"
    Item(templates, "N45", QStringLiteral("Новый"));

    QMenu* translit = popup(4);  // "Транслитерация" button
    Item(translit, "RUENG1", QStringLiteral("RU -> ENG"));
    Item(translit, "ENGRU1", QStringLiteral("ENG -> RU"));

    QMenu* print = popup(6);  // report print button
    Item(print, "N47", QStringLiteral("Общий отчет"));
    Item(print, "N48", QStringLiteral("Отчет по контактам"));

    QMenu* documents = popup(7);  // invoice and act print buttons
    Item(documents, "pdf1", QStringLiteral("[С сервера] В форме .pdf"));
    Item(documents, "doc1", QStringLiteral("[Локально] В форме Microsoft Word 2003 .doc"));
    Item(documents, "html1", QStringLiteral("[Локально] В форме .html"));

    QMenu* sent = popup(8);  // sent-messages report list
    QMenu* resend = Sub(sent, "N32", QStringLiteral("Повторить отправку"));
    Item(resend, "N42", QStringLiteral("Всем"));
    Item(resend, "N43", QStringLiteral("Только выбранным"));
    QMenu* sendAgain = Sub(sent, "N39", QStringLiteral("Отправить сообщение"));
    Item(sendAgain, "N40", QStringLiteral("Всем"));
    Item(sendAgain, "N41", QStringLiteral("Только выбранным"));

    QMenu* add = popup(2);
    Item(add, "N21", QStringLiteral("Группу"));
    Item(add, "N23", QStringLiteral("Контакт"));
}
