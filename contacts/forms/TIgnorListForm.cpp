/*
 * Shows a modal checklist of the session's phones in which checked rows are the blacklisted ones,
 * and writes the checks back to the session on "Готово". The constructor builds the widgets and
 * wires the buttons and list signals, and the first showEvent fills the list through FormActivate.
 * tag_ holds the checked-row count: Fill and Recount compute it from the model, the check handler
 * and the two bulk buttons adjust it, and ShowCounter puts it in the frame title. The check
 * handler is disconnected whenever the code sets checks itself, so those changes are not counted
 * twice.
 */
#include "contacts/forms/TIgnorListForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSet>
#include <QVBoxLayout>

#include <cmath>

#include "contacts/Blacklist.h"
#include "model/Blacklist.h"
#include "model/Numbers.h"
#include "model/TSession.h"
#include "ui/Desktop.h"
#include "ui/ProgressPanel.h"
#include "ui/Shell.h"
#include "ui/ShellProgress.h"
#include "ui/forms/ContactLists.h"
#include "ui/forms/ListPresentation.h"

namespace {

// The list numbers its rows in sub-item 1 after a sort, as the contact list does.
const ui::ListOptions kListOptions{ui::ListOptions::SubItem1::RowNumber};

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // With auto-default off, none of these buttons becomes the dialog's default when focused, so
    // Enter does not press it.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TIgnorListForm::TIgnorListForm(TSession& session, ui::Shell& shell, QWidget* parent)
    : QDialog(parent), session_(session), shell_(shell) {
    setObjectName(QStringLiteral("IgnorListForm"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("Здесь вы можете указать контакты, отправка сообщений которым не будет "
                       "осуществляться, даже если Вы их укажете среди адресатов рассылки."),
        this);
    intro->setObjectName(QStringLiteral("RzLabel1"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    RzGroupBox1 = new QGroupBox(this);
    RzGroupBox1->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* boxLayout = new QVBoxLayout(RzGroupBox1);
    RzListView1 = new ui::ReportList(RzGroupBox1);
    RzListView1->setObjectName(QStringLiteral("RzListView1"));
    RzListView1->AddColumn(QStringLiteral("Телефон"), 170);
    RzListView1->AddColumn(QStringLiteral("Фамилия, Имя и Отчество"), 300);
    sharedforms::MakeCheckList(RzListView1);
    boxLayout->addWidget(RzListView1, 1);
    SearchRow = sharedforms::ContactSearchBar(RzListView1, &shell_, RzGroupBox1);
    // The search row's progress goes through this dialog's CreateProgressPanel and
    // FreeProgressPanel.
    SearchRow->SetProgressHost(this);
    SearchRow->SetUnsearchedFilter(ui::SearchBar::UnsearchedFilter::KeepsNone);
    // A reload rebuilds the whole list with Fill. After each filter, Recount recomputes tag_
    // because the filter changes which rows are in the model.
    SearchRow->SetReload([this] { Fill(); }, QStringLiteral("Загрузка контактов ..."));
    SearchRow->SetAfterFilter([this] { Recount(); });
    boxLayout->addWidget(SearchRow);
    layout->addWidget(RzGroupBox1, 1);

    auto* buttons = new QHBoxLayout;
    RzButton10 = Button("RzButton10", QStringLiteral("Выделить все"), this);
    RzButton9 = Button("RzButton9", QStringLiteral("Инвертировать"), this);
    RzButton1 = Button("RzButton1", QStringLiteral("Готово"), this);
    RzButton2 = Button("RzButton2", QStringLiteral("Отмена"), this);
    buttons->addWidget(RzButton10);
    buttons->addWidget(RzButton9);
    buttons->addStretch(1);
    buttons->addWidget(RzButton1);
    buttons->addWidget(RzButton2);
    layout->addLayout(buttons);

    connect(RzButton10, &QPushButton::clicked, this, [this] { RzButton10Click(); });
    connect(RzButton9, &QPushButton::clicked, this, [this] { RzButton9Click(); });
    connect(RzButton1, &QPushButton::clicked, this, [this] { RzButton1Click(); });
    connect(RzButton2, &QPushButton::clicked, this, [this] { RzButton2Click(); });
    connect(RzListView1, &ui::ReportList::columnClick, this,
            [this](int c) { RzListView1ColumnClick(c); });
    // Only Ctrl+A is handled, and it selects every row. The event is accepted only for that
    // combination, and all other keys are left to the list.
    connect(RzListView1, &ui::ReportList::keyDown, this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)) {
            RzListView1->SelectAll();
            e->accept();
        }
    });

    const QString caption = contacts::BlacklistCaption(ui::ApplicationTitle());
    setWindowTitle(caption);
    setAccessibleName(caption);
    // Shows the counter for the still empty list; the rows arrive at the first showing.
    ShowCounter();
    resize(560, 520);
}

int TIgnorListForm::Open(TSession& session, ui::Shell& shell, QWidget* parent) {
    TIgnorListForm f(session, shell, parent);
    // exec() runs the modal loop and returns QDialog::Accepted after "Готово" (accept) or Rejected
    // after "Отмена" (reject). The dialog lives on the stack and is destroyed when this returns.
    return f.exec();
}

void TIgnorListForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // showEvent arrives again each time the window is shown, so this flag keeps a later showing
    // from refilling the list and dropping the user's checks.
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

void TIgnorListForm::FormActivate() {
    ui::ShellProgress progress(*this, QStringLiteral("Загрузка контактов ..."));
    Fill();
}

// Every phone once (the first copy met gives the row), checked when any copy of the phone is
// blacklisted: "Готово" writes the mark to every copy, so a row read from one unflagged copy
// would clear the flag of the others.
void TIgnorListForm::Fill() {
    RzListView1->hide();
    // Checks set below must not reach RzListView1CheckStateChange, which would add them to tag_ a
    // second time. The handler is reconnected once every row is set.
    disconnect(RzListView1, &ui::ReportList::checkStateChange, this, nullptr);
    auto& items = RzListView1->Items();
    items.BeginUpdate();
    items.Clear();
    QSet<QString> captions;
    captions.reserve(1024);
    for (const auto& book : session_.ABooks)
        if (book) presentation::ShowInfoInCheckListV2(*book, RzListView1, 2, captions);
    const QSet<QString> blacklisted = blacklist::BlacklistedPhones(session_);
    auto& model = RzListView1->Model();
    // tag_ is rebuilt from scratch: a row is checked when its caption (the phone) is in the
    // blacklisted set. For example, 120 rows with 7 blacklisted phones give tag_ 7.
    tag_ = 0;
    for (int i = 0; i < model.Count(); ++i) {
        const bool on = blacklisted.contains(model.At(i).caption);
        model.SetChecked(i, on);
        tag_ += on ? 1 : 0;
    }
    items.EndUpdate();
    connect(RzListView1, &ui::ReportList::checkStateChange, this,
            [this](int row, bool checked) { RzListView1CheckStateChange(row, checked); });
    RzListView1->show();
    ShowCounter();
}

void TIgnorListForm::Recount() {
    const auto& model = RzListView1->Model();
    tag_ = 0;
    // Counts the checked rows of the model as it is now, which after a filter holds only the rows
    // that remain.
    for (int i = 0; i < model.Count(); ++i) tag_ += model.At(i).checked ? 1 : 0;
    ShowCounter();
}

void TIgnorListForm::ShowCounter() {
    // The title shows the row count and tag_, and the list's accessible name follows the title
    // without its padding spaces.
    RzGroupBox1->setTitle(contacts::BlacklistCounter(RzListView1->Items().Count(), tag_));
    RzListView1->setAccessibleName(RzGroupBox1->title().trimmed());
}

void TIgnorListForm::RzListView1CheckStateChange(int, bool checked) {
    // Follows single check changes one at a time; the guard keeps tag_ from going below zero.
    if (checked)
        ++tag_;
    else if (tag_ > 0)
        --tag_;
    ShowCounter();
}

void TIgnorListForm::RzButton10Click() {
    ui::ShellProgress progress(*this, QStringLiteral("Выделение контактов ..."));
    auto& model = RzListView1->Model();
    model.BeginUpdate();
    for (int i = 0; i < model.Count(); ++i) model.SetChecked(i, true);
    model.EndUpdate();
    // tag_ is set directly after the loop, so it does not depend on anything the handler counted
    // during it.
    tag_ = model.Count();
    ShowCounter();
}

void TIgnorListForm::RzButton9Click() {
    ui::ShellProgress progress(*this, QStringLiteral("Инвертирование выделения контактов ..."));
    auto& model = RzListView1->Model();
    model.BeginUpdate();
    for (int i = 0; i < model.Count(); ++i) model.SetChecked(i, !model.At(i).checked);
    model.EndUpdate();
    // Each row flips, so the new checked count is the old unchecked count: 40 rows with 15 checked
    // give 25.
    tag_ = model.Count() - tag_;
    ShowCounter();
}

void TIgnorListForm::RzButton1Click() {
    {
        // The inner block ends the progress object before the signals are emitted and the dialog
        // is accepted.
        ui::ShellProgress progress(*this, QStringLiteral("Сохранение  ..."));
        const auto& model = RzListView1->Model();
        QSet<QString> on;
        QSet<QString> off;
        on.reserve(tag_);
        off.reserve(model.Count() - tag_);
        // Each row's phone goes into exactly one of the two sets. Rows not in the model are in
        // neither set, so their flags are left to SetBlacklisted as they were.
        for (int i = 0; i < model.Count(); ++i)
            (model.At(i).checked ? on : off).insert(model.At(i).caption);
        blacklist::SetBlacklisted(session_, on, off);
    }
    // Both signals are emitted only after SetBlacklisted has returned, so the pages that refresh
    // read the new flags.
    emit shell_.Events().blacklistChanged();
    emit shell_.Events().mailingsChanged();
    accept();
}

// Sorting rebuilds the rows; the check marks are carried over by phone.
void TIgnorListForm::RzListView1ColumnClick(int column) {
    // Only the phone and name columns sort; clicks on any other column do nothing.
    if (column != 0 && column != 1) return;
    const auto& model = RzListView1->Model();
    QSet<QString> checked;
    for (int i = 0; i < model.Count(); ++i)
        if (model.At(i).checked) checked.insert(model.At(i).caption);
    // The handler stays off while the sort rebuilds the rows and the marks are set again. Recount
    // afterwards recomputes tag_ from the model instead.
    disconnect(RzListView1, &ui::ReportList::checkStateChange, this, nullptr);
    ui::SortList(RzListView1, column, kListOptions, this);
    auto& m = RzListView1->Model();
    m.BeginUpdate();
    for (int i = 0; i < m.Count(); ++i)
        if (checked.contains(m.At(i).caption)) m.SetChecked(i, true);
    m.EndUpdate();
    connect(RzListView1, &ui::ReportList::checkStateChange, this,
            [this](int row, bool on) { RzListView1CheckStateChange(row, on); });
    SearchRow->DisableMatchButtons();
    Recount();
}

// The window's own panel, over its middle; the window is disabled meanwhile.
ui::ProgressPanel* TIgnorListForm::CreateProgressPanel(const QString& caption) {
    // Halves rounded to the nearest integer, ties to even.
    const QPoint at(static_cast<int>(numbers::RoundHalfEven(width() / 2.0)) - 120,
                    static_cast<int>(numbers::RoundHalfEven(height() / 2.0)) - 50);
    // For the default 560 by 520 window the panel goes at (160, 210). A width of 561 halves to
    // 280.5, which rounds to 280 and gives x 160.
    ui::ProgressPanel* panel = ui::PutPanel(this, caption, at);
    panels_.append(panel);
    // One wait cursor is pushed for each panel and FreeProgressPanel pops one for each panel it
    // removes, so nested panels keep the cursor until the last one goes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return panel;
}

void TIgnorListForm::FreeProgressPanel(ui::ProgressPanel* panel) {
    // A null argument means the newest panel. A panel not in the list returns early, so no cursor
    // is restored for it.
    if (!panel && !panels_.isEmpty()) panel = panels_.last();
    if (!panel || !panels_.removeOne(panel)) return;
    QApplication::restoreOverrideCursor();
    // The second argument tells RemovePanel whether this was the last open panel.
    ui::RemovePanel(panel, panels_.isEmpty());
}
