/*
 * Builds the mailings section: the mailing tree on the left, the SMS or e-mail editor in the
 * middle and the recipient list on the right, all following the selected tree node.
 * RzTreeView3Click is the hub: it records the shown node and fills the editors, the conditions box
 * and the recipients for that node, ending in CheckSendMailingBtnStatus, which enables, colours
 * and captions the active send button. Changes made here go out through the shell's events via
 * MailingsChanged, which raises emitting_ so the page's own mailingsChanged handler does not
 * rebuild the tree; changes from elsewhere come in through the same events. SMS sends go to
 * SendFlow with the inputs from CollectSendInputs, and an EmailSendFlow is made over the same
 * watch timer Timer3.
 */
#include "messaging/forms/MailingsPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include "messaging/MailingEdits.h"
#include "messaging/MailingOps.h"
#include "messaging/forms/ConditionsBox.h"
#include "messaging/forms/EmailSendFlow.h"
#include "messaging/forms/TAConForMForm.h"
#include "messaging/forms/TAMForm.h"
#include "messaging/forms/TAddTemplateForm.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/DelphiColor.h"
#include "ui/Hint.h"
#include "ui/ListTools.h"
#include "ui/MenuItems.h"
#include "ui/ProgressPanel.h"
#include "ui/ShellProgress.h"
#include "ui/Tag.h"
#include "ui/forms/ListPresentation.h"
#include "ui/forms/TreePresentation.h"

namespace {

const QString kRecipientsCaption = QStringLiteral(" Контакты (адресаты) рассылки:");
// From this many recipients the send button follows the editor after a pause in typing.
constexpr std::size_t kDeferredCheckRecipients = 10000;
constexpr int kSendCheckPause = 150;  // ms
// Values in the order ui::FromTColor reads, as its other uses show: 0x00FFFF is yellow there and
// 0x800000 navy.
constexpr int kGreen = 0x008000;
constexpr int kRed = 0x0000FF;
// A sort of the recipient list keeps phone, name and icon only.
const ui::ListOptions kRecipientListOptions{ui::ListOptions::SubItem1::Dropped};

// For 3 recipients this reads " Контакты (адресаты) рассылки [3]: ".
QString RecipientsCaption(int n) {
    return QStringLiteral(" Контакты (адресаты) рассылки [") + QString::number(n) +
           QStringLiteral("]: ");
}

// For 4 mailings the root reads "Рассылки (4)".
QString RootCaption(std::size_t n) {
    return QStringLiteral("Рассылки (") + QString::number(n) + u')';
}

// A mailing named "Акция" with 12 recipients reads "Акция (12)".
QString NodeCaption(const TMailing& m) {
    return m.Name + QStringLiteral(" (") + QString::number(m.Contacts.size()) + u')';
}

// Sets a style sheet only when it differs: the send button is re-evaluated on every keystroke
// and a new style sheet restyles the widget.
void SetStyle(QWidget* w, const QString& sheet) {
    if (w->styleSheet() != sheet) w->setStyleSheet(sheet);
}

}  // namespace

MailingsPage::MailingsPage(TSession& session, ui::Shell& shell, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet1"), QStringLiteral("RzPanel31"),
                      QStringLiteral("Bevel4"), QStringLiteral("Рассылки"),
                      QStringLiteral("Создание СМС и e-mail рассылок, выбор адресатов и отправка "
                                     "сообщений"),
                      parent),
      session_(session),
      shell_(shell) {
    auto* row = new QHBoxLayout;
    row->addWidget(BuildTreeColumn());

    editorPanel_ = new QWidget(this);
    editorPanel_->setObjectName(QStringLiteral("RzPanel41"));
    editorPanel_->setMinimumWidth(330);
    auto* editorLayout = new QVBoxLayout(editorPanel_);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editors_ = new QTabWidget(editorPanel_);
    editors_->setObjectName(QStringLiteral("RzPageControl3"));
    editors_->setAccessibleName(QStringLiteral("Редактор рассылки"));
    // The SMS editor is tab 0 and the e-mail page tab 1; RzTreeView3Click picks the tab from the
    // selected mailing.
    sms_ = new SmsEditor(session_, shell_, editors_);
    // The section's popup menus belong to the page, as every page's do.
    for (QMenu* menu : {sms_->PopupMenu3, sms_->PopupMenu4})
        menu->setParent(this, menu->windowFlags());
    // The box sits in the SMS editor's conditions row and is parented to it, so it goes with that
    // editor.
    conditions_ = new ConditionsBox(session_, shell_, sms_);
    sms_->ConditionsRow()->addWidget(conditions_);
    editors_->addTab(sms_, QStringLiteral("СМС"));
    editors_->addTab(BuildEmailPage(), QStringLiteral("E-mail"));
    // The tab bar is hidden because the user never switches tabs; the mailing's kind decides the
    // tab.
    editors_->tabBar()->hide();
    editorLayout->addWidget(editors_);
    row->addWidget(editorPanel_, 3);
    row->addWidget(BuildRecipients(), 2);
    Body()->addLayout(row, 1);

    // One watch timer serves both send flows.
    timer3_ = AddWatchTimer("Timer3");
    sendFlow_ = new SendFlow(session_, shell_, timer3_, this);
    emailFlow_ = new EmailSendFlow(session_, shell_, timer3_, this);
    Offer(ui::MakeAction(this, "N46", QStringLiteral("Пакетная рассылка")));
    // Does nothing until SetBatchMailing has given a command.
    connect(Offered(QStringLiteral("N46")), &QAction::triggered, this, [this] {
        if (batchMailing_) batchMailing_();
    });

    // The sendability check walks every recipient once per insert of the text: for a large
    // mailing it runs once typing pauses, so keystrokes stay quick.
    sendCheck_ = new QTimer(this);
    sendCheck_->setSingleShot(true);
    sendCheck_->setInterval(kSendCheckPause);
    connect(sendCheck_, &QTimer::timeout, this, [this] { CheckSendMailingBtnStatus(); });
    // For a mailing with 10000 or more recipients each stored text restarts the single-shot timer,
    // so the check runs 150 ms after the last keystroke. CheckSendMailingBtnStatus stops the timer
    // first, so a direct check drops any pending one.
    connect(sms_, &SmsEditor::textStored, this, [this] {
        const TMailing* m = SelectedMailing();
        if (m && m->Contacts.size() >= kDeferredCheckRecipients)
            sendCheck_->start();
        else
            CheckSendMailingBtnStatus();
    });
    connect(sms_, &SmsEditor::newTemplateRequested, this, [this] { NewTemplate(); });
    connect(sms_->RzButton7, &QPushButton::clicked, this, [this] { RzButton7Click(); });
    connect(conditions_, &ConditionsBox::filtersChanged, this,
            [this] { CheckSendMailingBtnStatus(); });

    ui::ShellEvents& events = shell_.Events();
    // A mailing made elsewhere (the reports' "Отправить сообщение") is shown selected.
    connect(&events, &ui::ShellEvents::selectMailing, this,
            [this](TMailing* m) { FillMailingsTree(m); });
    connect(&events, &ui::ShellEvents::mailingsChanged, this, [this] {
        // emitting_ is set while this page announces its own change; the tree it already shows is
        // then not rebuilt.
        if (!emitting_) FillMailingsTree(SelectedMailing());
    });
    connect(&events, &ui::ShellEvents::templatesChanged, this,
            [this] { sms_->FillTemplateMenu(); });
    connect(&events, &ui::ShellEvents::signaturesChanged, this, [this] { sms_->FillSignatures(); });
    // Recipients are the books' contacts: their texts, the notice and the sendability follow.
    connect(&events, &ui::ShellEvents::contactsChanged, this, [this] {
        // Only while shown: showEvent runs the same refresh when the page next appears.
        if (isVisible()) TabSheet1Show();
    });
    // Another account may be one whose mailings signed with the vendor's signature send its
    // test text, or no longer be one: the signature handler shows the text that goes out.
    // The account's e-mail address is the first sender address.
    connect(&events, &ui::ShellEvents::accountDataChanged, this, [this] {
        // Sender addresses matter only to an e-mail mailing, marked by a non-empty SEMail.
        if (const TMailing* m = SelectedMailing(); m && !m->SEMail.isEmpty()) FillSenders(*m);
        sms_->RzComboBox1Change();
        CheckSendMailingBtnStatus();
    });
}

QWidget* MailingsPage::BuildTreeColumn() {
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("RzPanel36"));
    column->setMinimumWidth(220);
    column->setMaximumWidth(300);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    newButton_ = new QPushButton(QStringLiteral("Создать новую"), column);
    newButton_->setObjectName(QStringLiteral("RzButton8"));
    deleteButton_ = new QPushButton(QStringLiteral("Удалить"), column);
    deleteButton_->setObjectName(QStringLiteral("RzButton9"));
    deleteButton_->setEnabled(false);
    for (QPushButton* b : {newButton_, deleteButton_}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);  // green or red under the mouse
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    tree_ = new ui::TreeView(column);
    tree_->setObjectName(QStringLiteral("RzTreeView3"));
    tree_->setAccessibleName(QStringLiteral("Рассылки"));
    tree_->header()->hide();
    layout->addWidget(tree_, 1);

    connect(newButton_, &QPushButton::clicked, this, [this] { RzButton8Click(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { RzButton9Click(); });
    // Whatever selects another mailing (arrow keys, a right click, code) shows it at once, so
    // the editors, the recipients and every command act on the mailing the window shows. A
    // mouse click selects on the press: the click that follows does not show it again.
    connect(tree_, &ui::TreeView::selectionChange, this, [this] {
        // A selection of the node already shown does nothing.
        if (tree_->Selected() == shownNode_) return;
        RzTreeView3Click();
        // Set after the show, because RzTreeView3Click clears it.
        shownBySelection_ = shownNode_;
    });
    connect(tree_, &ui::TreeView::clickAction, this, [this] {
        // Read and cleared at once. A press on B shows B and remembers it; the click that follows
        // finds B still shown and selected and returns. A later click on B finds nothing
        // remembered and shows B again.
        const void* shown = std::exchange(shownBySelection_, nullptr);
        if (shown && shown == shownNode_ && tree_->Selected() == shownNode_) return;
        RzTreeView3Click();
    });
    connect(tree_, &ui::TreeView::dblClickAction, this, [this] { RzTreeView3DblClick(); });
    connect(tree_, &ui::TreeView::keyDown, this, [this](QKeyEvent* e) { RzTreeView3KeyDown(e); });
    return column;
}

QWidget* MailingsPage::BuildRecipients() {
    recipientsBox_ = new QGroupBox(kRecipientsCaption, this);
    recipientsBox_->setObjectName(QStringLiteral("RzGroupBox7"));
    auto* layout = new QVBoxLayout(recipientsBox_);
    recipientsButton_ = new QPushButton(QStringLiteral("Задать адресаты"), recipientsBox_);
    recipientsButton_->setObjectName(QStringLiteral("RzButton4"));
    recipientsButton_->setAutoDefault(false);
    // Stays disabled until a mailing is selected.
    recipientsButton_->setEnabled(false);
    notice_ = new QFrame(recipientsBox_);
    notice_->setObjectName(QStringLiteral("RzPanel38"));
    auto* noticeLayout = new QVBoxLayout(notice_);
    noticeLayout->setContentsMargins(0, 0, 0, 0);
    auto* noticeText =
        new QLabel(QStringLiteral("Для создания рассылки необходимо ввести контакты"), notice_);
    noticeText->setWordWrap(true);
    noticeText->setStyleSheet(QStringLiteral("color: #FF0000;"));
    enterContacts_ = new QPushButton(QStringLiteral("Ввести контакты"), notice_);
    enterContacts_->setObjectName(QStringLiteral("RzButton36"));
    enterContacts_->setAutoDefault(false);
    noticeLayout->addWidget(noticeText);
    noticeLayout->addWidget(enterContacts_);
    // Shown by TabSheet1Show only when the session has no contacts, in place of the recipients
    // button.
    notice_->hide();
    connect(enterContacts_, &QPushButton::clicked, this, [this] { RzButton36Click(); });
    layout->addWidget(recipientsButton_);
    layout->addWidget(notice_);

    list_ = new ui::ReportList(recipientsBox_);
    list_->setObjectName(QStringLiteral("RzListView3"));
    list_->setAccessibleName(QStringLiteral("Адресаты рассылки"));
    list_->AddColumn(QStringLiteral("Телефон"), 130);
    list_->AddColumn(QStringLiteral("Фамилия, Имя и Отчество"));
    list_->SetRowSelect(true);
    layout->addWidget(list_, 1);

    connect(recipientsButton_, &QPushButton::clicked, this, [this] { RzButton4Click(); });
    connect(list_, &ui::ReportList::keyDown, this, [this](QKeyEvent* e) { RzListView3KeyDown(e); });
    connect(list_, &ui::ReportList::columnClick, this,
            [this](int column) { RzListView3ColumnClick(column); });
    connect(list_, &ui::ReportList::itemDblClick, this,
            [this](int row) { RzListView3DblClick(row); });
    return recipientsBox_;
}

// ---------------------------------------------------------------- tree

void MailingsPage::SetBatchMailing(std::function<void()> command) {
    batchMailing_ = std::move(command);
    // An empty command disables the menu item again.
    Offered(QStringLiteral("N46"))->setEnabled(static_cast<bool>(batchMailing_));
}

// Null both with no selection and on the root node, whose data is not a TMailing.
TMailing* MailingsPage::SelectedMailing() const {
    ui::TreeNode* node = tree_->Selected();
    return node ? node->Data().As<TMailing>() : nullptr;
}

void MailingsPage::FillMailingsTree(TMailing* select) {
    // AddToTreeView selects the first mailing and runs the click action; a mailing the user
    // was working on stays selected.
    const QSignalBlocker block(tree_);
    presentation::AddToTreeView(session_, tree_, 2);
    if (select) {
        // A mailing no longer in the tree leaves the selection AddToTreeView made.
        if (ui::TreeNode* node = tree_->FindData(select)) {
            tree_->SetSelected(node);
        }
    }
    RzTreeView3Click();
}

void MailingsPage::MailingsChanged() {
    // The flag must be up while the signal is delivered; the handler reads it synchronously.
    emitting_ = true;
    emit shell_.Events().mailingsChanged();
    emitting_ = false;
}

void MailingsPage::showEvent(QShowEvent* e) {
    ui::SectionPage::showEvent(e);
    TabSheet1Show();
}

// Refreshes what depends on the contacts: sendability, the notice or the recipients button, and
// the selected mailing's view.
void MailingsPage::TabSheet1Show() {
    CheckSendMailingBtnStatus();
    const bool haveContacts = session_.ExistContacts();
    notice_->setVisible(!haveContacts);
    recipientsButton_->setVisible(haveContacts);
    RzTreeView3Click();
}

void MailingsPage::RzTreeView3Click() {
    ui::TreeNode* node = tree_->Selected();
    shownNode_ = node;
    // Anything remembered from a selection press no longer matches, so the next click shows again.
    shownBySelection_ = nullptr;
    // No node at all: the editors let go of their mailings, but the editor panel and the delete
    // button keep their state.
    if (!node) {
        sms_->SetMailing(nullptr);
        conditions_->SetMailing(nullptr);
        recipientsButton_->setEnabled(false);
        recipientsBox_->setTitle(QStringLiteral(" Контакты (адресаты) рассылки отсутствуют"));
        CheckSendMailingBtnStatus();
        return;
    }
    TMailing* mailing = node->Data().As<TMailing>();
    // The root node: the editor panel is hidden and the recipient list emptied.
    if (!mailing) {
        sms_->SetMailing(nullptr);
        conditions_->SetMailing(nullptr);
        editors_->setCurrentIndex(0);
        recipientsButton_->setEnabled(false);
        deleteButton_->setEnabled(false);
        sms_->RzButton7->setEnabled(false);
        recipientsBox_->setTitle(kRecipientsCaption);
        list_->Items().Clear();
        editorPanel_->hide();
        CheckSendMailingBtnStatus();
        return;
    }
    recipientsButton_->setEnabled(true);
    deleteButton_->setEnabled(true);
    editorPanel_->show();
    conditions_->SetMailing(mailing);
    ShowRecipients(*mailing);
    // A non-empty SEMail marks an e-mail mailing: the SMS editor lets go, tab 1 shows its subject,
    // text and senders.
    if (!mailing->SEMail.isEmpty()) {
        sms_->SetMailing(nullptr);
        editors_->setCurrentIndex(1);
        subject_->setText(mailing->Text1);
        RzEdit8Change();
        mailText_->setPlainText(mailing->Text);
        FillSenders(*mailing);
    } else {
        editors_->setCurrentIndex(0);
        sms_->ShowMailing(mailing);
    }
    SetRecipientsCaption(mailing);
    CheckSendMailingBtnStatus();
}

void MailingsPage::ShowRecipients(TMailing& mailing) {
    ui::ShellProgress progress(shell_, QStringLiteral("Загрузка контактов ..."));
    // The column sorted before the refill, or a negative value when none is, so the new rows come
    // back in the same order.
    const int sorted = ui::SortedColumn(list_);
    const bool email = !mailing.SEMail.isEmpty();
    // The row layout passed to AddToList differs for e-mail and SMS recipients.
    const int mode = email ? 5 : 2;
    auto& items = list_->Items();
    items.BeginUpdate();
    items.Clear();
    for (const auto& c : mailing.Contacts)
        if (c) presentation::AddToList(*c, list_, mode);
    items.EndUpdate();
    // Column 0 holds the address for e-mail and the phone for SMS.
    list_->SetColumnCaption(0, email ? QStringLiteral("Адрес") : QStringLiteral("Телефон"));
    list_->SetColumnCaption(1, QStringLiteral("Фамилия, Имя и Отчество"));
    if (sorted >= 0) ui::SortList(list_, sorted, kRecipientListOptions, &shell_);
}

void MailingsPage::SetRecipientsCaption(TMailing* mailing) {
    recipientsBox_->setTitle(mailing ? RecipientsCaption(static_cast<int>(mailing->Contacts.size()))
                                     : kRecipientsCaption);
}

void MailingsPage::UpdateNodeText(TMailing& mailing) {
    // Renames only this node, so the tree and its selection stay as they are.
    if (ui::TreeNode* node = tree_->FindData(&mailing)) node->SetText(NodeCaption(mailing));
}

void MailingsPage::RzTreeView3DblClick() {
    TMailing* mailing = SelectedMailing();
    if (!mailing) return;
    TAMForm form(session_, shell_, mailing, shell_.Window());
    // On acceptance the tree is rebuilt with the edited mailing still selected, and the other
    // pages are told.
    if (form.exec() != QDialog::Accepted) return;
    FillMailingsTree(mailing);
    MailingsChanged();
}

// Insert and Delete on the tree act as the new and delete buttons; accepting the event keeps the
// tree from handling the key too.
void MailingsPage::RzTreeView3KeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_Insert) {
        e->accept();
        RzButton8Click();
    } else if (e->key() == Qt::Key_Delete) {
        e->accept();
        RzButton9Click();
    }
}

void MailingsPage::RzButton8Click() {
    TAMForm form(session_, shell_, nullptr, shell_.Window());
    if (form.exec() == QDialog::Accepted) {
        // The new mailing is the one the user goes on with.
        FillMailingsTree(form.M1);
        MailingsChanged();
    }
    // Runs whether the dialog was accepted or cancelled.
    conditions_->ResetForNewMailing();
    tree_->setFocus();
}

void MailingsPage::RzButton9Click() {
    ui::TreeNode* node = tree_->Selected();
    TMailing* mailing = node ? node->Data().As<TMailing>() : nullptr;
    // Answer 0 is the confirming button; any other leaves the mailing in place.
    if (mailing && shell_.MMessageBox(
                       1, 1, QStringLiteral("0=Удалить рассылку: ") + mailing->Name + u'?') == 0) {
        // Out of the session now; the object goes at the end of this block, once the editor
        // and the tree have let go of it.
        if (const std::unique_ptr<TMailing> gone = messaging::TakeMailing(session_, mailing)) {
            // Taken before the delete so the selection can move to it.
            ui::TreeNode* root = tree_->Item(0);
            sms_->SetMailing(nullptr);
            tree_->Delete(node);
            tree_->SetSelected(root);
            // The root's count follows the session's mailings, one fewer now.
            if (root) root->SetText(RootCaption(session_.Mailings.size()));
            MailingsChanged();
        }
    }
    // Runs also after a refusal, so the view always matches the selection.
    RzTreeView3Click();
    tree_->setFocus();
}

void MailingsPage::RzLabel15Click() {
    shell_.OpenSection(ui::kMailings);
    // Opens the mailings section first, so the new mailing is created there and seen.
    RzButton8Click();
}

void MailingsPage::RzLabel15MouseMove(QWidget* label, QWidget* plus) {
    // Under the mouse the link turns yellow on navy; leaving restores white on green.
    const QString yellow = ui::FromTColor(0x00FFFF).name();
    const QString navy = ui::FromTColor(0x800000).name();
    if (label)
        label->setStyleSheet(
            QStringLiteral("color: %1; border: 1px solid %1; background: %2;").arg(yellow, navy));
    if (plus) plus->setStyleSheet(QStringLiteral("color: %1; background: %2;").arg(yellow, navy));
}

void MailingsPage::RzLabel15MouseLeave(QWidget* label, QWidget* plus) {
    const QString white = QStringLiteral("#ffffff");
    const QString green = ui::FromTColor(kGreen).name();
    if (label)
        label->setStyleSheet(
            QStringLiteral("color: %1; border: 1px solid %1; background: %2;").arg(white, green));
    if (plus) plus->setStyleSheet(QStringLiteral("color: %1; background: %2;").arg(white, green));
}

// ---------------------------------------------------------------- recipients

void MailingsPage::RzButton4Click() {
    TMailing* mailing = SelectedMailing();
    if (!mailing) return;
    {
        // The dialog tells every page when it changed the recipients; this page brings
        // itself up to date below, without rebuilding its tree.
        emitting_ = true;
        TAConForMForm form(session_, shell_, mailing, shell_.Window());
        form.exec();
        emitting_ = false;
    }
    // After the dialog the list, caption, node text, SMS editor and send button are refreshed here
    // by hand.
    ShowRecipients(*mailing);
    SetRecipientsCaption(mailing);
    UpdateNodeText(*mailing);
    sms_->RecipientsChanged();
    CheckSendMailingBtnStatus();
}

void MailingsPage::RzButton36Click() { shell_.OpenSection(ui::kContacts); }

void MailingsPage::RzListView3KeyDown(QKeyEvent* e) {
    // Only Delete is handled, and it is accepted even when nothing is removed.
    if (e->key() != Qt::Key_Delete) return;
    e->accept();
    TMailing* mailing = SelectedMailing();
    const int row = list_->ItemIndex();
    if (!mailing || row < 0) return;
    TContact* contact = list_->Items()[row].Data().As<TContact>();
    // A row without a contact is left alone.
    if (!contact) return;
    const int answer = shell_.MMessageBox(
        1, 1,
        QStringLiteral("0=Вы действительно желаете удалить контакт (адресат) : ") + contact->Phon +
            QStringLiteral(" из рассылки ?"));
    if (answer != 0) return;
    // The row's own recipient leaves, wherever sorting put it.
    messaging::RemoveRecipient(*mailing, contact);
    list_->Items().Delete(row);
    sms_->RecipientsChanged();
    // The selection stays at the same index or moves to the new last row: removing row 4 of 5
    // leaves 4 rows with row 3 selected.
    if (list_->Items().Count() > 0) list_->SetItemIndex(std::min(row, list_->Items().Count() - 1));
    UpdateNodeText(*mailing);
    SetRecipientsCaption(mailing);
    CheckSendMailingBtnStatus();
    // Unlike the dialog path, this removal is announced by the page itself.
    MailingsChanged();
}

void MailingsPage::RzListView3ColumnClick(int column) {
    // Only the two visible columns sort.
    if (column == 0 || column == 1) ui::SortList(list_, column, kRecipientListOptions, &shell_);
}

void MailingsPage::RzListView3DblClick(int row) {
    TMailing* mailing = SelectedMailing();
    // Sending to one recipient applies to SMS mailings only; e-mail mailings ignore the double
    // click.
    if (!mailing || row < 0 || !mailing->SEMail.isEmpty()) return;
    if (const TContact* recipient = list_->Items()[row].Data().As<TContact>())
        sendFlow_->SendOne(CollectSendInputs(), *recipient);
}

// ---------------------------------------------------------------- e-mail editor

void MailingsPage::ColourField(QWidget* field, bool filled) {
    // The sheet is scoped to the widget's class name, so children keep their look; green marks a
    // filled field, red an empty one.
    const QString c = ui::FromTColor(filled ? kGreen : kRed).name();
    SetStyle(field, QStringLiteral("%1 { color: %2; border: 1px solid %2; }")
                        .arg(QLatin1String(field->metaObject()->className()), c));
}

bool MailingsPage::eventFilter(QObject* watched, QEvent* e) {
    if (watched == mailText_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The event starts ignored, so only a handler that accepts it swallows it; otherwise it
        // goes on to the base filter.
        k->ignore();
        RzMemo4KeyDown(k);
        if (k->isAccepted()) return true;
    } else if (watched == newButton_ || watched == deleteButton_) {
        // The new button turns green and the delete button red under the mouse; leaving clears the
        // sheet.
        if (e->type() == QEvent::Enter)
            static_cast<QWidget*>(watched)->setStyleSheet(watched == newButton_
                                                              ? QStringLiteral("color: #008000;")
                                                              : QStringLiteral("color: #FF0000;"));
        else if (e->type() == QEvent::Leave)
            static_cast<QWidget*>(watched)->setStyleSheet({});
    }
    return ui::SectionPage::eventFilter(watched, e);
}

// ---------------------------------------------------------------- sending

int MailingsPage::CheckSendMailingBtnStatus() {
    // Any pending deferred check is dropped, since this one runs now.
    sendCheck_->stop();
    ui::TreeNode* node = tree_->Selected();
    // Returns -1 with no selection and 0 in every other case, whatever the mailing's status.
    if (!node) return -1;
    // The button of the shown tab is the one updated.
    QPushButton* button = editors_->currentIndex() == 1 ? mailSend_ : sms_->RzButton7;
    const TMailing* mailing = node->Data().As<TMailing>();
    if (!mailing) {
        // The root: there is nothing to send.
        button->setEnabled(false);
        return 0;
    }
    QString er_msg;
    // A non-zero result means the mailing cannot go out, and er_msg then holds the reason shown on
    // the button.
    const int result = messaging::CheckSendMailingStatus(mailing, session_, er_msg);
    if (result != 0) {
        button->setEnabled(false);
        SetStyle(button, QStringLiteral("QPushButton { background: %1; color: %2; }")
                             .arg(ui::FromTColor(0xBFBFFF).name(), ui::FromTColor(kRed).name()));
        // Text and tooltip are rewritten only on change, as this check runs on every keystroke.
        if (button->text() != er_msg) {
            button->setText(er_msg);
            button->setToolTip(er_msg);  // a long reason is clipped on the button
        }
        button->setCursor(Qt::ArrowCursor);
    } else {
        button->setEnabled(true);
        SetStyle(button, QStringLiteral("QPushButton { background: %1; color: %2; }")
                             .arg(ui::FromTColor(0xC0DCC0).name(), ui::FromTColor(kGreen).name()));
        const QString caption = QStringLiteral("Отправить сообщение");
        if (button->text() != caption) {
            button->setText(caption);
            button->setToolTip(QString());
        }
        button->setCursor(Qt::PointingHandCursor);
    }
    return 0;
}

SendInputs MailingsPage::CollectSendInputs() const {
    SendInputs in;
    in.mailing = SelectedMailing();
    // The SMS count comes from the editor's tag, and c1 is the numeric edit's value as text.
    in.smsCount = ui::Tag(sms_->RzMemo1);
    // False while a gateway centre hides the conditions, whatever the mailing keeps.
    in.conditionsOn = conditions_->Checked();
    in.signBoxText = sms_->RzComboBox1->currentText();
    in.c1 = QString::number(sms_->RzNumericEdit1->value());
    in.editorText = sms_->RzMemo1->toPlainText();
    return in;
}

void MailingsPage::RzButton7Click() {
    // Checked again because the button is disabled whenever the last check found the mailing
    // unsendable.
    if (!SelectedMailing() || !sms_->RzButton7->isEnabled()) return;
    sendFlow_->SendMailing(CollectSendInputs());
}

// ---------------------------------------------------------------- templates

void MailingsPage::NewTemplate() {
    TAddTemplateForm form(session_, shell_, nullptr, shell_.Window());
    // The event also reaches this page's own handler, which refills the SMS editor's template
    // menu.
    if (form.exec() == QDialog::Accepted) emit shell_.Events().templatesChanged();
}
