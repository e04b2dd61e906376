// The main menu of the main window. The window lays out the menu; the commands of a section
// are offered by its page (SectionPage::Offered) and placed here by name. A command no page
// offers yet is shown disabled, and "Открыть", "Сохранить", "Отменить" and "Найти" are disabled
// for good.
#include <QMenuBar>

#include "app/TForm1.h"
#include "ui/MenuItems.h"
#include "ui/SectionPage.h"

QAction* TForm1::OfferedCommand(const char* name, const QString& caption) {
    for (ui::SectionPage* page : sectionPages_)
        if (QAction* action = page->Offered(QString::fromLatin1(name))) return action;
    return ui::MakeAction(this, name, caption);
}

void TForm1::BuildMainMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Returns the placed action, although every call in this method ignores it.
    auto place = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = OfferedCommand(name, caption);
        menu->addAction(action);
        return action;
    };

    QMenu* contacts = bar->addMenu(QStringLiteral("&Управление контактами"));
    contacts->menuAction()->setObjectName(QStringLiteral("N1"));
    QMenu* book = ui::AddSubmenu(contacts, "N2", QStringLiteral("Адресная книга"));
    place(book, "N6", QStringLiteral("Создать"));
    ui::AddItem(book, "N7", QStringLiteral("Открыть"));
    ui::AddItem(book, "N9", QStringLiteral("Сохранить"));
    QMenu* groups = ui::AddSubmenu(contacts, "N3", QStringLiteral("Группы"));
    place(groups, "N10", QStringLiteral("Создать"));
    QMenu* people = ui::AddSubmenu(contacts, "N4", QStringLiteral("Контакты"));
    place(people, "N12", QStringLiteral("Создать"));
    QMenu* import = ui::AddSubmenu(people, "N5", QStringLiteral("Импортировать"));
    place(import, "N13", QStringLiteral("Microsoft Excel (.csv)"));
    place(import, "N8", QStringLiteral("Drobnik 3.x"));
    place(import, "vCard5", QStringLiteral("vCard 3.0"));
    QMenu* exportMenu = ui::AddSubmenu(people, "N11", QStringLiteral("Экспортировать"));
    place(exportMenu, "N14", QStringLiteral("Microsoft Excel (.xls)"));
    place(exportMenu, "vCard6", QStringLiteral("vCard 3.0"));
    contacts->addSeparator();
    QMenu* backup = ui::AddSubmenu(contacts, "N17", QStringLiteral("Резервирование (BackUp)"));
    place(backup, "N30", QStringLiteral("Сохранить в облако"));
    place(backup, "N31", QStringLiteral("Восстановить из облака"));
    contacts->addSeparator();
    // Exit is wired to the window's own handler rather than looked up among the page commands.
    ui::AddItem(contacts, "N22", QStringLiteral("Выход"), [this] { N22Click(); });

    QMenu* edit = bar->addMenu(QStringLiteral("Редактирование"));
    edit->menuAction()->setObjectName(QStringLiteral("N18"));
    ui::AddItem(edit, "N19", QStringLiteral("Отменить"));
    ui::AddItem(edit, "N20", QStringLiteral("Найти"));

    // Pakety sits directly on the menu bar as a top-level action, not inside a menu, so it fires
    // straight from the bar.
    bar->addAction(OfferedCommand("N46", QStringLiteral("Пакетная рассылка")));

    QMenu* settings = bar->addMenu(QStringLiteral("Настройки"));
    settings->menuAction()->setObjectName(QStringLiteral("N15"));
    // Connected to aboutToShow, so N15Click runs each time the menu opens, before its items are
    // drawn.
    connect(settings, &QMenu::aboutToShow, this, [this] { N15Click(); });
    place(settings, "N26", QStringLiteral("Очистить историю рассылок"));
    place(settings, "N27", QStringLiteral("Очистить историю счетов"));
    place(settings, "N28", QStringLiteral("Изменить учетные данные (логин и пароль)"));
    place(settings, "N35", QStringLiteral("Автоматическая отправка"));
    // The separator gets a name so it can be found by object name like the items around it.
    QAction* separator = settings->addSeparator();
    separator->setObjectName(QStringLiteral("N36"));
    // The choice of the active SMS centre, offered by the settings page with the active centre
    // checked.
    QMenu* centres =
        ui::AddSubmenu(settings, "N37", QStringLiteral("Выбрать СМС-Центр (Сервис отправки)"));
    // Each centre is looked up by name; which one is checked comes from the offering page, not
    // from this method.
    place(centres, "N38", QStringLiteral("Vestrel"));
    place(centres, "N49", QStringLiteral("SMS Ассистент"));
    place(centres, "N50", QStringLiteral("Devino"));
    place(centres, "N51", QStringLiteral("SMSC"));

    // A bare bar action, with no menu behind it, triggers N16Click directly when clicked.
    QAction* about = bar->addAction(QStringLiteral("О программе"));
    about->setObjectName(QStringLiteral("N16"));
    connect(about, &QAction::triggered, this, [this] { N16Click(); });
}
