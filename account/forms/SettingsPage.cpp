#include "account/forms/SettingsPage.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "contacts/forms/TIgnorListForm.h"
#include "messaging/forms/TAddTemplateForm.h"
#include "model/StartPassword.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/IconList.h"
#include "ui/MenuItems.h"

#include <functional>

namespace {

QGroupBox* Group(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Frame and font of a required field: green when filled, red when empty.
void MarkFilled(QLineEdit* edit, bool filled) {
    const char* colour = filled ? "#008000" : "#FF0000";
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { color: %1; border: 1px solid %1; padding: 2px; }")
            .arg(QLatin1String(colour)));
}

// Calls `onLeave` whenever the watched widget loses keyboard focus.
class FocusOutWatcher : public QObject {
public:
    FocusOutWatcher(QObject* parent, std::function<void()> onLeave)
        : QObject(parent), onLeave_(std::move(onLeave)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) onLeave_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onLeave_;
};

// Hands every key pressed in the watched widget to `onKey`, which tells whether it took it.
class KeyWatcher : public QObject {
public:
    KeyWatcher(QObject* parent, std::function<bool(QKeyEvent*)> onKey)
        : QObject(parent), onKey_(std::move(onKey)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            k->ignore();
            if (onKey_(k)) return true;
            k->accept();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent*)> onKey_;
};

}  // namespace

SettingsPage::SettingsPage(TSession& session, ui::Shell& shell, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet6"), QStringLiteral("RzPanel20"),
                      QStringLiteral("Bevel2"), QStringLiteral("Настройки"),
                      QStringLiteral("Параметры интерфейса, защиты программы и отправки "
                                     "сообщений"),
                      parent),
      session_(session),
      shell_(shell) {
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("RzPageControl5"));
    pages_->addTab(BuildInterfaceSheet(), QStringLiteral("Интерфейс и безопасность"));
    pages_->addTab(BuildSendingSheet(), QStringLiteral("Отправка сообщений"));
    pages_->addTab(BuildContactsSheet(), QStringLiteral("Контакты"));
    pages_->setTabVisible(2, false);
    Body()->addWidget(pages_, 1);

    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0) RzTabSheet1Show();
    });

    timer1_ = AddWatchTimer("Timer1");
    timer2_ = AddWatchTimer("Timer2");
    Offer(ui::MakeAction(this, "N28", QStringLiteral("Изменить учетные данные (логин и пароль)")));
    // The choice of SMS centre; its submenu stays hidden (the active centre comes from the
    // session file).
    Offer(ui::MakeAction(this, "N38", QStringLiteral("Vestrel")))->setData(0);
    Offer(ui::MakeAction(this, "N49", QStringLiteral("SMS Ассистент")))->setData(1);
    Offer(ui::MakeAction(this, "N50", QStringLiteral("Devino")))->setData(2);

    ui::ShellEvents& events = shell_.Events();
    connect(&events, &ui::ShellEvents::interfaceOptionsChanged, this,
            [this] { ShowInterfaceOptions(); });
    connect(&events, &ui::ShellEvents::signaturesChanged, this, [this] { FillSignatureList(); });
    connect(&events, &ui::ShellEvents::templatesChanged, this, [this] {
        if (!emittingTemplates_) FillTemplateList(std::max(templateList_->currentRow(), 0));
    });
}

QWidget* SettingsPage::BuildInterfaceSheet() {
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("RzTabSheet1"));
    auto* layout = new QVBoxLayout(sheet);

    auto* gui =
        Group(QStringLiteral("RzGroupBox1"), QStringLiteral(" Графический интерфейс: "), sheet);
    auto* guiLayout = new QVBoxLayout(gui);
    hintsOff_ = new QCheckBox(QStringLiteral(" Отключить всплывающие подсказки"), gui);
    hintsOff_->setObjectName(QStringLiteral("RzCheckBox2"));
    hideHeaders_ = new QCheckBox(QStringLiteral(" Скрыть информационный блок"), gui);
    hideHeaders_->setObjectName(QStringLiteral("RzCheckBox3"));
    guiLayout->addWidget(hintsOff_);
    guiLayout->addWidget(hideHeaders_);
    layout->addWidget(gui);
    connect(hintsOff_, &QCheckBox::clicked, this, [this] { RzCheckBox2Click(); });
    connect(hideHeaders_, &QCheckBox::clicked, this, [this] { RzCheckBox3Click(); });

    auto* proxy = Group(QStringLiteral("RzGroupBox2"), QStringLiteral(" Прокси-сервер: "), sheet);
    auto* proxyLayout = new QHBoxLayout(proxy);
    auto* proxyButton = new QPushButton(QStringLiteral("Задать параметры прокси-сервера"), proxy);
    proxyButton->setObjectName(QStringLiteral("RzButton31"));
    proxyButton->setEnabled(false);  // the proxy dialog is not part of this build yet
    proxyLayout->addWidget(proxyButton);
    proxyLayout->addStretch(1);
    layout->addWidget(proxy);

    auto* protection =
        Group(QStringLiteral("RzGroupBox3"), QStringLiteral(" Защита программы: "), sheet);
    auto* protectionLayout = new QVBoxLayout(protection);
    askPassword_ =
        new QCheckBox(QStringLiteral(" Запрашивать пароль при запуске программы"), protection);
    askPassword_->setObjectName(QStringLiteral("RzCheckBox7"));
    protectionLayout->addWidget(askPassword_);
    passwordRow_ = new QFrame(protection);
    passwordRow_->setObjectName(QStringLiteral("RzPanel7"));
    auto* row = new QHBoxLayout(passwordRow_);
    row->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Пароль для запуска программы:"), passwordRow_);
    password_ = new QLineEdit(passwordRow_);
    password_->setObjectName(QStringLiteral("RzMaskEdit1"));
    caption->setBuddy(password_);  // the field's accessible name
    password_->setEchoMode(QLineEdit::Password);
    password_->setMinimumWidth(180);
    showPassword_ = new QCheckBox(QStringLiteral(" Показать пароль"), passwordRow_);
    showPassword_->setObjectName(QStringLiteral("RzCheckBox6"));
    row->addWidget(caption);
    row->addWidget(password_);
    row->addWidget(showPassword_);
    row->addStretch(1);
    protectionLayout->addWidget(passwordRow_);
    layout->addWidget(protection);
    layout->addStretch(1);

    connect(askPassword_, &QCheckBox::clicked, this, [this] { RzCheckBox7Click(); });
    connect(password_, &QLineEdit::textEdited, this, [this] { RzMaskEdit1Change(); });
    password_->installEventFilter(new FocusOutWatcher(password_, [this] { StorePrgPswd(); }));
    connect(showPassword_, &QCheckBox::toggled, this, [this] { RzCheckBox6Click(); });
    return sheet;
}

QWidget* SettingsPage::BuildSendingSheet() {
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("RzTabSheet2"));
    auto* layout = new QGridLayout(sheet);

    auto* centres = Group(QStringLiteral("RzGroupBox4"),
                          QStringLiteral(" Сервисы отправки (СМС-центры): "), sheet);
    auto* centresLayout = new QVBoxLayout(centres);
    auto* centreList = new QListWidget(centres);
    centreList->setObjectName(QStringLiteral("RzListView12"));
    centreList->setAccessibleName(QStringLiteral("Сервисы отправки (СМС-центры)"));
    centresLayout->addWidget(centreList);
    layout->addWidget(centres, 0, 0);

    auto* account = Group(QStringLiteral("RzGroupBox5"),
                          QStringLiteral(" Имя пользователя и пароль для отправки: "), sheet);
    auto* form = new QFormLayout(account);
    auto* login = new QLineEdit(account);
    login->setObjectName(QStringLiteral("RzEdit1"));
    login->setMaxLength(11);
    auto* pswd = new QLineEdit(account);
    pswd->setObjectName(QStringLiteral("RzMaskEdit2"));
    pswd->setEchoMode(QLineEdit::Password);
    auto* show = new QCheckBox(QStringLiteral(" Показать пароль"), account);
    show->setObjectName(QStringLiteral("RzCheckBox1"));
    auto* change = new QPushButton(QStringLiteral("Сменить пользователя"), account);
    change->setObjectName(QStringLiteral("RzButton13"));
    change->setEnabled(false);
    form->addRow(QStringLiteral("Имя пользователя для отправки (login):"), login);
    form->addRow(QStringLiteral("Пароль для отправки:"), pswd);
    form->addRow(show);
    form->addRow(change);
    layout->addWidget(account, 0, 1);
    connect(show, &QCheckBox::toggled, pswd, [pswd](bool on) {
        if (pswd->isEnabled()) pswd->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });

    auto* signs = Group(QStringLiteral("RzGroupBox6"),
                        QStringLiteral(" Подписи (имена отправителей): "), sheet);
    auto* signsLayout = new QVBoxLayout(signs);
    signList_ = new QListWidget(signs);
    signList_->setObjectName(QStringLiteral("RzListView2"));
    signList_->setAccessibleName(QStringLiteral("Подписи (имена отправителей)"));
    signsLayout->addWidget(signList_);
    layout->addWidget(signs, 1, 0);

    auto* templates =
        Group(QStringLiteral("RzGroupBox7"), QStringLiteral(" Шаблоны сообщений: "), sheet);
    auto* templatesLayout = new QVBoxLayout(templates);
    templateList_ = new QListWidget(templates);
    templateList_->setObjectName(QStringLiteral("RzListView13"));
    templateList_->setAccessibleName(QStringLiteral("Шаблоны сообщений"));
    templatesLayout->addWidget(templateList_, 1);
    templateText_ = new QLabel(QStringLiteral("сведений нет"), templates);
    templateText_->setObjectName(QStringLiteral("RzLabel69"));
    templateText_->setWordWrap(true);
    templateText_->setTextFormat(Qt::PlainText);
    templatesLayout->addWidget(templateText_);
    auto* templateButtons = new QHBoxLayout;
    newTemplate_ = new QPushButton(QStringLiteral("Создать новый"), templates);
    newTemplate_->setObjectName(QStringLiteral("RzButton49"));
    deleteTemplate_ = new QPushButton(QStringLiteral("Удалить"), templates);
    deleteTemplate_->setObjectName(QStringLiteral("RzButton48"));
    deleteTemplate_->setEnabled(false);
    templateButtons->addWidget(newTemplate_);
    templateButtons->addWidget(deleteTemplate_);
    templateButtons->addStretch(1);
    templatesLayout->addLayout(templateButtons);
    connect(templateList_, &QListWidget::currentRowChanged, this, [this] { RzListView4Click(); });
    connect(templateList_, &QListWidget::itemDoubleClicked, this,
            [this] { RzListView13DblClick(); });
    templateList_->installEventFilter(new KeyWatcher(templateList_, [this](QKeyEvent* e) {
        RzListView4KeyDown(e);
        return e->isAccepted();
    }));
    connect(newTemplate_, &QPushButton::clicked, this, [this] { RzButton17Click(); });
    connect(deleteTemplate_, &QPushButton::clicked, this, [this] { RzButton15Click(); });
    layout->addWidget(templates, 1, 1);
    return sheet;
}

QWidget* SettingsPage::BuildContactsSheet() {
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TabSheet16"));
    auto* layout = new QVBoxLayout(sheet);
    auto* blacklist =
        Group(QStringLiteral("RzGroupBox8"), QStringLiteral(" Черный список контактов: "), sheet);
    auto* blacklistLayout = new QHBoxLayout(blacklist);
    auto* blacklistButton = new QPushButton(QStringLiteral("Черный список"), blacklist);
    blacklistButton->setObjectName(QStringLiteral("RzButton35"));
    blacklistButton->setToolTip(
        QStringLiteral("Указать контакты для черного списка (игнор-листа) контактов"));
    connect(blacklistButton, &QPushButton::clicked, this, [this] { RzButton35Click(); });
    blacklistLayout->addWidget(blacklistButton);
    blacklistLayout->addStretch(1);
    layout->addWidget(blacklist);
    layout->addWidget(Group(QStringLiteral("RzGroupBox9"),
                            QStringLiteral(" Автоматическое резервирование: "), sheet));
    layout->addStretch(1);
    return sheet;
}

void SettingsPage::RzButton35Click() { TIgnorListForm::Open(session_, shell_, shell_.Window()); }

void SettingsPage::RzTabSheet1Show() {
    askPassword_->setChecked(false);
    passwordRow_->setEnabled(false);
    password_->setText(startpassword::ShownPassword(session_.PrgPswd));
    askPassword_->setEnabled(true);
    if (startpassword::ShownAsAsked(session_.PrgPswd)) {
        askPassword_->setChecked(true);
        passwordRow_->setEnabled(true);
    }
}

void SettingsPage::RzCheckBox7Click() {
    const bool on = askPassword_->isChecked();
    session_.PrgPswd = startpassword::FromCheckBox(on, password_->text());
    passwordRow_->setEnabled(on);
}

void SettingsPage::StorePrgPswd() {
    session_.PrgPswd = startpassword::FromPasswordBox(askPassword_->isChecked(), password_->text());
}

void SettingsPage::RzMaskEdit1Change() {
    StorePrgPswd();
    MarkFilled(password_, !text::Trim(password_->text()).isEmpty());
}

void SettingsPage::RzCheckBox6Click() {
    if (!password_->isEnabled()) return;
    password_->setEchoMode(showPassword_->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void SettingsPage::RzCheckBox2Click() {
    session_.Set1 = hintsOff_->isChecked();
    emit shell_.Events().interfaceOptionsChanged();
}

void SettingsPage::RzCheckBox3Click() {
    session_.Set2 = hideHeaders_->isChecked();
    emit shell_.Events().interfaceOptionsChanged();
}

void SettingsPage::ShowInterfaceOptions() {
    hintsOff_->setChecked(session_.Set1);
    hideHeaders_->setChecked(session_.Set2);
}

void SettingsPage::FillSignatureList() {
    signList_->clear();
    signList_->addItems(session_.Signs.Lines());
    if (signList_->count() > 0) signList_->setCurrentRow(0);
}

void SettingsPage::FillTemplateList(int row) {
    const QSignalBlocker block(templateList_);
    templateList_->clear();
    const QIcon& icon = ui::IconList::Shared().Icon(35);
    for (const auto& t : session_.Templates)
        templateList_->addItem(new QListWidgetItem(icon, t->Name));
    if (templateList_->count() > 0)
        templateList_->setCurrentRow(std::min(row, templateList_->count() - 1));
    RzListView4Click();
}

void SettingsPage::TemplatesChanged() {
    emittingTemplates_ = true;
    emit shell_.Events().templatesChanged();
    emittingTemplates_ = false;
}

void SettingsPage::RzListView4Click() {
    const int row = templateList_->currentRow();
    const bool selected = row >= 0 && row < static_cast<int>(session_.Templates.size()) &&
                          templateList_->item(row)->isSelected();
    templateText_->setText(selected ? session_.Templates[static_cast<std::size_t>(row)]->Text
                                    : QStringLiteral("сведений нет"));
    deleteTemplate_->setEnabled(templateList_->count() > 0);
}

void SettingsPage::RzListView4KeyDown(QKeyEvent* e) {
    if (e->key() != Qt::Key_Delete) return;
    e->accept();
    RzButton15Click();
}

void SettingsPage::RzButton17Click() {
    TAddTemplateForm form(session_, shell_, nullptr, shell_.Window());
    if (form.exec() == QDialog::Accepted) {
        FillTemplateList(static_cast<int>(session_.Templates.size()) - 1);
        TemplatesChanged();
    }
    RzListView4Click();
    templateList_->setFocus();
}

void SettingsPage::RzListView13DblClick() {
    const int row = templateList_->currentRow();
    if (row < 0 || row >= static_cast<int>(session_.Templates.size())) return;
    TAddTemplateForm form(session_, shell_, session_.Templates[static_cast<std::size_t>(row)].get(),
                          shell_.Window());
    if (form.exec() == QDialog::Accepted) {
        FillTemplateList(row);
        TemplatesChanged();
    }
    RzListView4Click();
    templateList_->setFocus();
}

void SettingsPage::RzButton15Click() {
    const int row = templateList_->currentRow();
    auto& list = session_.Templates;
    if (row < 0 || row >= static_cast<int>(list.size())) return;
    const int answer = shell_.MMessageBox(
        1, 1,
        QStringLiteral("0=Удалить шаблон: ") + list[static_cast<std::size_t>(row)]->Name + u'?');
    if (answer != 0) return;
    list.erase(list.begin() + row);
    // The same position, or the previous one when the last row went.
    FillTemplateList(row);
    TemplatesChanged();
}
