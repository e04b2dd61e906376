/*
 * Builds the settings section as three tab sheets inside one tab widget and connects each control
 * to a handler. The handlers write straight into TSession (PrgPswd, Set1, Set2, the templates) and
 * announce changes through the shell's events. The page also listens to those same events to
 * refresh its boxes and lists when another page changes the data. The template list is always
 * rebuilt from session_.Templates by FillTemplateList, which then refreshes the text label and the
 * "Удалить" button through RzListView4Click. Three small event filters turn focus loss, showing
 * and key presses into callbacks so that plain widgets can drive the page's handlers.
 */
#include "account/forms/SettingsPage.h"

#include <QActionGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "account/forms/ButtonHover.h"
#include "account/forms/SmtpSettingsForm.h"
#include "messaging/MailingEdits.h"
#include "model/StartPassword.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/IconList.h"
#include "ui/MenuItems.h"

#include <functional>

namespace {

// Creates a group box with the given caption and object name, parented so that Qt deletes it
// together with the sheet.
QGroupBox* Group(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Frame and font of a required field: green when filled, red when empty.
void MarkFilled(QLineEdit* edit, bool filled) {
    // QString::arg replaces every %1, so the one colour sets both the text and the frame, e.g. an
    // empty field gets red text and a red border.
    const char* colour = filled ? "#008000" : "#FF0000";
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { color: %1; border: 1px solid %1; padding: 2px; }")
            .arg(QLatin1String(colour)));
}

// Calls `onLeave` whenever the watched widget loses keyboard focus.
class FocusOutWatcher : public QObject {
public:
    // The watcher is a child of the widget it watches (see password_ below), so Qt deletes it
    // together with that widget.
    FocusOutWatcher(QObject* parent, std::function<void()> onLeave)
        : QObject(parent), onLeave_(std::move(onLeave)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) onLeave_();
        // The base filter returns false, so the focus-out event still reaches the widget; the
        // callback only observes it.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onLeave_;
};

// Calls `onShow` whenever the watched widget is shown (a tab page: its tab chosen, or its
// section opened with it as the current tab).
class ShowWatcher : public QObject {
public:
    ShowWatcher(QObject* parent, std::function<void()> onShow)
        : QObject(parent), onShow_(std::move(onShow)) {}
    // Qt sends QEvent::Show each time the widget becomes visible, so the callback runs on every
    // switch to the tab, not only the first one.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) onShow_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onShow_;
};

// Hands every key pressed in the watched widget to `onKey`, which tells whether it took it.
class KeyWatcher : public QObject {
public:
    KeyWatcher(QObject* parent, std::function<bool(QKeyEvent*)> onKey)
        : QObject(parent), onKey_(std::move(onKey)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // The flag is cleared before the callback so that a callback which takes the key can
            // say so with accept(); the sending sheet's callback reports e->isAccepted().
            k->ignore();
            // Returning true stops the key here, so the list never sees a key that the callback
            // took (Delete).
            if (onKey_(k)) return true;
            // For a key the callback did not take, the accepted flag is set back before the widget
            // receives the event, so the callback's ignore() does not carry over to it.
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
    // The sheets are built before any connection below, so every widget member already exists when
    // a shell event or menu action calls a handler.
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("RzPageControl5"));
    pages_->addTab(BuildInterfaceSheet(), QStringLiteral("Интерфейс и безопасность"));
    pages_->addTab(BuildSendingSheet(), QStringLiteral("Отправка сообщений"));
    // Shown: the blacklist window and the backup settings are opened from this page only.
    pages_->addTab(BuildContactsSheet(), QStringLiteral("Контакты"));
    Body()->addWidget(pages_, 1);

    // Tab 0 is the interface sheet because it was added first; the sending sheet refreshes itself
    // through its ShowWatcher instead.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0) RzTabSheet1Show();
    });

    // Kept so that Timer1() can hand it out.
    timer1_ = AddWatchTimer("Timer1");
    Offer(ui::MakeAction(this, "N28", QStringLiteral("Изменить учетные данные (логин и пароль)"),
                         [this] { N28Click(); }));
    // The choice of SMS centre: one checkable command per built-in centre, its data the
    // centre's ID.
    centreActions_ = new QActionGroup(this);
    // Exclusive, so checking one centre's command unchecks the one that was checked before.
    centreActions_->setExclusive(true);
    // Each row gives the action's object name, its caption and the centre ID. The IDs skip values
    // (0, 1, 3, 5), so a position in this table is not an ID.
    const struct {
        const char* name;
        const char16_t* caption;
        int id;
    } centres[] = {{"N38", u"Vestrel", 0},
                   {"N49", u"SMS Ассистент", 1},
                   {"N50", u"Devino", 3},
                   {"N51", u"SMSC", 5}};
    for (const auto& c : centres) {
        // The ID is copied into a local because the centres table is a local array that ends with
        // the constructor; the lambda keeps its own copy of the int.
        const int id = c.id;
        QAction* action = Offer(ui::MakeAction(this, c.name, QString::fromUtf16(c.caption),
                                               [this, id] { ChooseCentre(id); }));
        // The ID also goes into the action's data, so a checked action can be matched back to its
        // centre without searching this table.
        action->setData(id);
        action->setCheckable(true);
        centreActions_->addAction(action);
    }

    ui::ShellEvents& events = shell_.Events();
    connect(&events, &ui::ShellEvents::interfaceOptionsChanged, this,
            [this] { ShowInterfaceOptions(); });
    connect(&events, &ui::ShellEvents::signaturesChanged, this, [this] { FillSignatureList(); });
    connect(&events, &ui::ShellEvents::accountDataChanged, this, [this] {
        // A change of account data can change both the active centre and its credentials, so both
        // views are redrawn.
        ShowActiveCentre();
        ShowCredentials();
    });
    connect(&events, &ui::ShellEvents::templatesChanged, this, [this] {
        // The flag skips the refill this page already did before it emitted. currentRow() is -1 on
        // an empty list, so max lifts it to 0, and FillTemplateList clamps the upper end.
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
    // clicked fires only on a user click, not on setChecked, so ShowInterfaceOptions filling the
    // boxes from the session does not write back or emit again.
    connect(hintsOff_, &QCheckBox::clicked, this, [this] { RzCheckBox2Click(); });
    connect(hideHeaders_, &QCheckBox::clicked, this, [this] { RzCheckBox3Click(); });

    auto* proxy = Group(QStringLiteral("RzGroupBox2"), QStringLiteral(" Прокси-сервер: "), sheet);
    auto* proxyLayout = new QHBoxLayout(proxy);
    proxyButton_ = new QPushButton(QStringLiteral("Задать параметры прокси-сервера"), proxy);
    proxyButton_->setObjectName(QStringLiteral("RzButton31"));
    connect(proxyButton_, &QPushButton::clicked, this, [this] { RzButton31Click(); });
    account::GreenOnHover(proxyButton_);
    proxyLayout->addWidget(proxyButton_);
    proxyLayout->addStretch(1);
    layout->addWidget(proxy);

    auto* mail = Group(QStringLiteral("SmtpGroup"), QStringLiteral(" Электронная почта: "), sheet);
    auto* mailLayout = new QHBoxLayout(mail);
    smtpButton_ = new QPushButton(QStringLiteral("Параметры SMTP-сервера"), mail);
    smtpButton_->setObjectName(QStringLiteral("SmtpSettingsButton"));
    // The dialog is modal, and its accepted/rejected result is not used here.
    connect(smtpButton_, &QPushButton::clicked, this,
            [this] { SmtpSettingsForm::Open(session_, shell_); });
    account::GreenOnHover(smtpButton_);
    mailLayout->addWidget(smtpButton_);
    mailLayout->addStretch(1);
    layout->addWidget(mail);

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

    // clicked rather than toggled, so the setChecked calls in RzTabSheet1Show do not rebuild
    // PrgPswd while the row is only being filled.
    connect(askPassword_, &QCheckBox::clicked, this, [this] { RzCheckBox7Click(); });
    // textEdited ignores setText, so filling the field in RzTabSheet1Show neither stores PrgPswd
    // nor colours the frame.
    connect(password_, &QLineEdit::textEdited, this, [this] { RzMaskEdit1Change(); });
    // The password is stored again when the field loses focus, in addition to the store on each
    // edit.
    password_->installEventFilter(new FocusOutWatcher(password_, [this] { StorePrgPswd(); }));
    connect(showPassword_, &QCheckBox::toggled, this, [this] { RzCheckBox6Click(); });
    return sheet;
}

QWidget* SettingsPage::BuildSendingSheet() {
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("RzTabSheet2"));
    // Filter on the sheet itself: RzTabSheet2Show runs every time the sheet is shown.
    sheet->installEventFilter(new ShowWatcher(sheet, [this] { RzTabSheet2Show(); }));
    auto* layout = new QGridLayout(sheet);

    auto* centres = Group(QStringLiteral("RzGroupBox6"),
                          QStringLiteral(" Сервисы отправки (СМС-центры): "), sheet);
    auto* centresLayout = new QVBoxLayout(centres);
    centreList_ = new QListWidget(centres);
    centreList_->setObjectName(QStringLiteral("RzListView12"));
    centreList_->setAccessibleName(QStringLiteral("Сервисы отправки (СМС-центры)"));
    centresLayout->addWidget(centreList_);
    layout->addWidget(centres, 0, 0);
    // A click or a check on a centre makes it the active one.
    connect(centreList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // fillingCentres_ mutes the list while FillCentreList rebuilds it. Each item's
        // Qt::UserRole data holds the centre ID.
        if (!fillingCentres_ && item) ChooseCentre(item->data(Qt::UserRole).toInt());
    });
    // itemChanged fires for any change to an item, including one whose check was cleared; in that
    // case the list is redrawn from the active centre.
    connect(centreList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (fillingCentres_ || !item) return;
        if (item->checkState() == Qt::Checked)
            ChooseCentre(item->data(Qt::UserRole).toInt());
        else
            ShowActiveCentre();  // the active centre stays checked
    });

    accountGroup_ = Group(QStringLiteral("RzGroupBox5"),
                          QStringLiteral(" Имя пользователя и пароль для отправки: "), sheet);
    auto* form = new QFormLayout(accountGroup_);
    login_ = new QLineEdit(accountGroup_);
    login_->setObjectName(QStringLiteral("RzEdit1"));
    login_->setMaxLength(11);
    pswd_ = new QLineEdit(accountGroup_);
    pswd_->setObjectName(QStringLiteral("RzMaskEdit2"));
    pswd_->setEchoMode(QLineEdit::Password);
    showPswd_ = new QCheckBox(QStringLiteral(" Показать пароль"), accountGroup_);
    showPswd_->setObjectName(QStringLiteral("RzCheckBox1"));
    changeUser_ = new QPushButton(QStringLiteral("Сменить пользователя"), accountGroup_);
    changeUser_->setObjectName(QStringLiteral("RzButton13"));
    changeUser_->setEnabled(false);
    form->addRow(QStringLiteral("Имя пользователя для отправки (login):"), login_);
    form->addRow(QStringLiteral("Пароль для отправки:"), pswd_);
    form->addRow(showPswd_);
    form->addRow(changeUser_);
    layout->addWidget(accountGroup_, 0, 1);
    // isEnabled is also false while the whole credentials group is disabled, and in that case the
    // check box leaves the echo mode as it is.
    connect(showPswd_, &QCheckBox::toggled, pswd_, [this](bool on) {
        if (pswd_->isEnabled()) pswd_->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(login_, &QLineEdit::textEdited, this, [this] { RzEdit1Change(); });
    connect(pswd_, &QLineEdit::textEdited, this, [this] { RzMaskEdit2Change(); });
    connect(changeUser_, &QPushButton::clicked, this, [this] { RzButton13Click(); });
    account::GreenOnHover(changeUser_);

    // The group is stored in the member and also kept in a local for building its layout.
    auto* signs = signsGroup_ = Group(QStringLiteral("RzGroupBox4"),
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
    // FillTemplateList blocks this signal, so it calls RzListView4Click itself after a rebuild.
    connect(templateList_, &QListWidget::currentRowChanged, this, [this] { RzListView4Click(); });
    connect(templateList_, &QListWidget::itemDoubleClicked, this,
            [this] { RzListView13DblClick(); });
    // The watcher is a child of the list. Delete goes through RzListView4KeyDown, and every other
    // key reaches the list as usual.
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

void SettingsPage::RzButton35Click() {
    if (windows_.blacklist) windows_.blacklist();
}

void SettingsPage::RzTabSheet1Show() {
    // The box is unchecked and the row disabled first, so a PrgPswd that does not ask leaves them
    // that way. The row is re-enabled only in the asked case.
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
    // FromCheckBox rebuilds PrgPswd from the new state of the box and the current text, so ticking
    // the box takes effect without editing the field.
    const bool on = askPassword_->isChecked();
    session_.PrgPswd = startpassword::FromCheckBox(on, password_->text());
    passwordRow_->setEnabled(on);
}

void SettingsPage::StorePrgPswd() {
    // Called on every edit and again on focus loss, so PrgPswd always matches what is shown.
    session_.PrgPswd = startpassword::FromPasswordBox(askPassword_->isChecked(), password_->text());
}

void SettingsPage::RzMaskEdit1Change() {
    StorePrgPswd();
    // The colour follows the trimmed text, so a field holding only spaces, e.g. "  ", shows red.
    MarkFilled(password_, !text::Trim(password_->text()).isEmpty());
}

void SettingsPage::RzCheckBox6Click() {
    // isEnabled is false while passwordRow_ is disabled, so "Показать пароль" then leaves the echo
    // mode unchanged.
    if (!password_->isEnabled()) return;
    password_->setEchoMode(showPassword_->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void SettingsPage::RzCheckBox2Click() {
    session_.Set1 = hintsOff_->isChecked();
    // The event also reaches this page's ShowInterfaceOptions. It sets the boxes to the values
    // they already hold and emits no clicked, so there is no loop.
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
    // The first signature becomes current whenever the list is not empty.
    if (signList_->count() > 0) signList_->setCurrentRow(0);
}

void SettingsPage::FillTemplateList(int row) {
    // The blocker stops clear, addItem and setCurrentRow from firing currentRowChanged once per
    // row. The label and button are refreshed once, at the end.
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
    // Handlers of a same-thread connection run during emit, so the flag is set exactly while this
    // page's own templatesChanged handler runs, and that handler skips a second refill.
    emittingTemplates_ = true;
    emit shell_.Events().templatesChanged();
    emittingTemplates_ = false;
}

void SettingsPage::RzListView4Click() {
    const int row = templateList_->currentRow();
    // A current row that is not selected, or that falls outside session_.Templates, shows the
    // placeholder text instead of indexing the vector.
    const bool selected = row >= 0 && row < static_cast<int>(session_.Templates.size()) &&
                          templateList_->item(row)->isSelected();
    templateText_->setText(selected ? session_.Templates[static_cast<std::size_t>(row)]->Text
                                    : QStringLiteral("сведений нет"));
    // Depends only on the row count; RzButton15Click checks the current row itself before
    // deleting.
    deleteTemplate_->setEnabled(templateList_->count() > 0);
}

void SettingsPage::RzListView4KeyDown(QKeyEvent* e) {
    if (e->key() != Qt::Key_Delete) return;
    // Accepting the key makes KeyWatcher return true, so the list does not also handle Delete.
    e->accept();
    RzButton15Click();
}

void SettingsPage::RzButton17Click() {
    // A null template opens the dialog for a new one. On acceptance the last row is selected, and
    // it is the row of the last template in session_.Templates.
    if (windows_.templateDialog && windows_.templateDialog(nullptr)) {
        FillTemplateList(static_cast<int>(session_.Templates.size()) - 1);
        TemplatesChanged();
    }
    // Runs on cancel too, so the label and the button match the list either way.
    RzListView4Click();
    templateList_->setFocus();
}

void SettingsPage::RzListView13DblClick() {
    const int row = templateList_->currentRow();
    // The row must index session_.Templates before its template is handed to the dialog.
    if (row < 0 || row >= static_cast<int>(session_.Templates.size())) return;
    if (windows_.templateDialog &&
        windows_.templateDialog(session_.Templates[static_cast<std::size_t>(row)].get())) {
        FillTemplateList(row);
        TemplatesChanged();
    }
    RzListView4Click();
    templateList_->setFocus();
}

void SettingsPage::RzButton15Click() {
    const int row = templateList_->currentRow();
    const auto& list = session_.Templates;
    if (row < 0 || row >= static_cast<int>(list.size())) return;
    const int answer = shell_.MMessageBox(
        1, 1,
        QStringLiteral("0=Удалить шаблон: ") + list[static_cast<std::size_t>(row)]->Name + u'?');
    // Only answer 0 deletes; any other answer leaves the list untouched.
    if (answer != 0) return;
    messaging::DeleteTemplate(session_, row);
    // The same position, or the previous one when the last row went.
    FillTemplateList(row);
    TemplatesChanged();
}
