/*
 * Builds the "Оплата и счета" section with two tabs. The invoices tab holds the list, the order
 * form, the pay, print and recall buttons and the invoice details. The acts tab holds a
 * date-filtered list, act details, a stacked bar chart and totals. ShowInvoices and ShowActs
 * rebuild the lists from the session, and the selected row decides the detail labels and which
 * buttons are enabled. Ordering and recalling run as watched operations (order_, recall_); their
 * done handlers update the session, rebuild the list and report through the shell's message box.
 * Shell events keep the page in step, and ShowInvoices only marks the acts stale, so
 * TabSheet14Show rebuilds them when the acts tab is next shown.
 */
#include "account/forms/InvoicesPage.h"

#include <QChart>
#include <QChartView>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLegend>
#include <QStackedBarSeries>
#include <QUrl>
#include <QVBoxLayout>

#include "account/InvoiceDocuments.h"
#include "account/Invoices.h"
#include "account/forms/ButtonHover.h"
#include "account/forms/ChartsPanel.h"
#include "account/forms/FormTools.h"
#include "messaging/webcall/WebRequest.h"
#include "model/Numbers.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/Desktop.h"
#include "ui/MenuItems.h"
#include "ui/ReportList.h"

namespace {

using account::Group;

// The text every value label shows until a value is known. It is shared by ShowValue and ValueRow.
const QString kNoData = QStringLiteral("сведений нет");

// A detail label: "сведений нет" in the inactive-caption colour, or a value in black.
void ShowValue(QLabel* label, const QString& value, bool known) {
    label->setText(known ? value : kNoData);
    label->setStyleSheet(known ? QStringLiteral("color: #000000;")
                               : QStringLiteral("color: #7A7A7A;"));
}

// A caption and its value label on one row of `form`: the value is the label's name, the
// caption its description.
QLabel* ValueRow(QFormLayout* form, QWidget* parent, const char* name, const QString& caption) {
    // A new row starts with the no-data text. The caption is trimmed before it becomes the label's
    // accessible description.
    auto* value = new QLabel(kNoData, parent);
    if (name) value->setObjectName(QString::fromLatin1(name));
    value->setAccessibleDescription(caption.trimmed());
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(caption, value);
    return value;
}

}  // namespace

InvoicesPage::InvoicesPage(TSession& session, ui::Shell& shell, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet7"), QStringLiteral("RzPanel51"),
                      QStringLiteral("Bevel10"), QStringLiteral("Оплата и счета"),
                      QStringLiteral("Заказ счетов на приобретение СМС, оплата, печать счетов и "
                                     "актов"),
                      parent),
      session_(session),
      shell_(shell) {
    // Both print buttons use this one menu. RzButton30Click picks invoice or act by the current
    // tab, so each item works on either tab.
    documentMenu_ = ui::MakePopupMenu(this, "PopupMenu7");
    ui::AddItem(documentMenu_, "N44", QStringLiteral("[С сервера] В форме .pdf"),
                [this] { RzButton30Click(Print::Pdf); });
    ui::AddItem(documentMenu_, "MenuItem19",
                QStringLiteral("[Локально] В форме Microsoft Word 2003 .doc"),
                [this] { RzButton30Click(Print::Word); });
    ui::AddItem(documentMenu_, "MenuItem22", QStringLiteral("[Локально] В форме .html"),
                [this] { RzButton30Click(Print::Html); });

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("RzPageControl4"));
    pages_->setAccessibleName(QStringLiteral("Счета и акты"));
    pages_->addTab(BuildInvoicesSheet(), QStringLiteral(" Счета"));
    pages_->addTab(BuildActsSheet(), QStringLiteral(" Акты"));
    Body()->addWidget(pages_, 1);
    // Tab 0 is the invoices tab and any other is the acts tab. Each tab change runs that tab's
    // show handler.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0)
            TabSheet13Show();
        else
            TabSheet14Show();
    });
    // The watcher fires on each Show event of the whole page, not only on the first.
    installEventFilter(new account::ShowWatcher(this, [this] { TabSheet7Show(); }));

    Offer(ui::MakeAction(this, "N27", QStringLiteral("Очистить историю счетов"),
                         [this] { N27Click(); }));

    ui::ShellEvents& events = shell_.Events();
    // A successful check only re-enables ordering. A failed one also turns off paying, which only
    // RzListView7Click turns back on.
    connect(&events, &ui::ShellEvents::accountChecked, this, [this](bool ok) {
        accountChecked_ = ok;
        newInvoice_->setEnabled(ok);
        if (!ok) pay_->setEnabled(false);
    });
    connect(&events, &ui::ShellEvents::accountDataChanged, this, [this] {
        tariff_->setText(numbers::DecimalText(session_.Tarif));
        // The invoice list is not rebuilt while an order or recall runs. The acts refresh here
        // only when their tab is current and the page is visible; otherwise it waits for
        // TabSheet14Show.
        if (!order_.Running() && !recall_.Running()) ShowInvoices();
        if (pages_->currentIndex() == 1 && isVisible()) TabSheet14Show();
    });
    connect(&events, &ui::ShellEvents::historyCleared, this, [this] {
        ShowInvoices();
        invoiceDetails_->setTitle(QStringLiteral(" Информация о счете: "));
    });
    // Both lists are filled once at construction, before any tab is shown.
    ShowInvoices();
    ShowActs();
}

QWidget* InvoicesPage::BuildInvoicesSheet() {
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TabSheet13"));
    auto* layout = new QHBoxLayout(sheet);

    auto* left = new QVBoxLayout;
    noInvoices_ = new QLabel(QStringLiteral("Счетов не зарегистрированно"), sheet);
    noInvoices_->setObjectName(QStringLiteral("RzLabel46"));
    QFont bold = noInvoices_->font();
    bold.setBold(true);
    noInvoices_->setFont(bold);
    auto* note = new QLabel(
        QStringLiteral("Для оплаты услуг по счетам необходим договор на оказание услуг. Скачайте "
                       "договор, заполните его и отправьте нам, затем закажите счет на нужное "
                       "количество СМС."),
        sheet);
    note->setObjectName(QStringLiteral("RzLabel47"));
    note->setWordWrap(true);
    // The note is kept so it can hide and show together with noInvoices_ whenever the list's row
    // count changes.
    noInvoicesNote_ = note;
    invoiceList_ = new ui::ReportList(sheet);
    invoiceList_->setObjectName(QStringLiteral("RzListView7"));
    invoiceList_->setAccessibleName(QStringLiteral("Счета"));
    invoiceList_->AddColumn(QStringLiteral("Номер и дата"), 150);
    invoiceList_->AddColumn(QStringLiteral("Сумма (руб.)"), 90);
    invoiceList_->AddColumn(QStringLiteral("Статус"), 110);
    connect(invoiceList_, &ui::ReportList::selectionChange, this, [this] { RzListView7Click(); });
    contract_ = new QPushButton(QStringLiteral("Договор"), sheet);
    contract_->setObjectName(QStringLiteral("RzButton33"));
    contract_->setToolTip(QStringLiteral("Скачать договор на оказание услуг"));
    account::GreenOnHover(contract_);
    connect(contract_, &QPushButton::clicked, this, [this] { RzButton33Click(); });
    left->addWidget(noInvoices_);
    left->addWidget(note);
    left->addWidget(invoiceList_, 1);
    auto* contractRow = new QHBoxLayout;
    contractRow->addWidget(contract_);
    contractRow->addStretch(1);
    left->addLayout(contractRow);
    layout->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    orderForm_ = new QScrollArea(sheet);
    orderForm_->setObjectName(QStringLiteral("ScrollBox6"));
    orderForm_->setAccessibleName(QStringLiteral("Новый счет"));
    orderForm_->setWidgetResizable(true);
    // The order form is built once and starts hidden. RzButton26Click shows it and
    // ShowOrderForm(false) hides it again.
    orderForm_->setWidget(BuildOrderForm(orderForm_));
    orderForm_->hide();
    right->addWidget(orderForm_);

    newInvoice_ = new QPushButton(QStringLiteral("Сформировать новый счет"), sheet);
    newInvoice_->setObjectName(QStringLiteral("RzButton26"));
    newInvoice_->setEnabled(false);  // until an account check succeeds
    account::GreenOnHover(newInvoice_);
    connect(newInvoice_, &QPushButton::clicked, this, [this] { RzButton26Click(); });
    right->addWidget(newInvoice_);

    auto* tariffRow = new QHBoxLayout;
    auto* tariffCaption = new QLabel(QStringLiteral(" Ваш тариф (руб.): "), sheet);
    tariff_ = new QLabel(sheet);
    tariff_->setObjectName(QStringLiteral("RzPanel67"));
    tariff_->setAccessibleDescription(QStringLiteral("Ваш тариф (руб.)"));
    tariff_->setFrameShape(QFrame::StyledPanel);
    tariffCaption->setBuddy(tariff_);
    tariffRow->addWidget(tariffCaption);
    tariffRow->addWidget(tariff_, 1);
    right->addLayout(tariffRow);

    pay_ = new QPushButton(QStringLiteral("Оплатить"), sheet);
    pay_->setObjectName(QStringLiteral("RzButton32"));
    account::GreenOnHover(pay_);
    connect(pay_, &QPushButton::clicked, this, [this] { RzButton32Click(); });
    // The documents are in the menu behind the arrow; the button itself prints nothing.
    printInvoice_ = new QToolButton(sheet);
    printInvoice_->setObjectName(QStringLiteral("RzButton30"));
    printInvoice_->setText(QStringLiteral("Печать счета"));
    printInvoice_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    printInvoice_->setPopupMode(QToolButton::MenuButtonPopup);
    printInvoice_->setMenu(documentMenu_);
    printInvoice_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    printInvoice_->setEnabled(false);
    // The face of the button sends Print::None. PrintInvoice then writes no document; it only
    // prepares the invoice text and refreshes the page.
    connect(printInvoice_, &QToolButton::clicked, this, [this] { RzButton30Click(Print::None); });
    recallButton_ = new QPushButton(QStringLiteral("Отозвать заказанный счет"), sheet);
    recallButton_->setObjectName(QStringLiteral("RzButton28"));
    connect(recallButton_, &QPushButton::clicked, this, [this] { RzButton28Click(); });
    // Paying and recalling start disabled. Only RzListView7Click enables them, for a selected
    // invoice.
    pay_->setEnabled(false);
    recallButton_->setEnabled(false);
    right->addWidget(pay_);
    right->addWidget(printInvoice_);
    right->addWidget(recallButton_);

    invoiceDetails_ =
        Group(QStringLiteral("RzGroupBox14"), QStringLiteral(" Информация о счете: "), sheet);
    auto* details = new QFormLayout(invoiceDetails_);
    invoiceNo_ = ValueRow(details, invoiceDetails_, "RzLabel48", QStringLiteral("No :"));
    invoiceText_ = ValueRow(details, invoiceDetails_, "RzLabel50", QStringLiteral("Назначение :"));
    invoiceText_->setWordWrap(true);
    invoiceDate_ = ValueRow(details, invoiceDetails_, "RzLabel52", QStringLiteral("Дата :"));
    invoiceSumm_ =
        ValueRow(details, invoiceDetails_, "RzLabel54", QStringLiteral("Сумма (руб.) :"));
    right->addWidget(invoiceDetails_);
    right->addStretch(1);
    layout->addLayout(right, 2);
    return sheet;
}

QWidget* InvoicesPage::BuildOrderForm(QWidget* parent) {
    auto* form = new QWidget(parent);
    auto* layout = new QVBoxLayout(form);
    auto* emailCaption = new QLabel(QStringLiteral(" E-mail: "), form);
    email_ = new QLineEdit(form);
    email_->setObjectName(QStringLiteral("RzEdit4"));
    emailCaption->setBuddy(email_);
    // Each edit goes through RzEdit4Change, which may rewrite the text. cleaningEmail_ keeps that
    // rewrite from re-entering.
    connect(email_, &QLineEdit::textChanged, this, [this] { RzEdit4Change(); });
    layout->addWidget(emailCaption);
    layout->addWidget(email_);
    layout->addWidget(
        new QLabel(QStringLiteral("необходимо для получения электронной копии счета"), form));

    auto* countCaption = new QLabel(QStringLiteral(" Количество СМС и их цена: "), form);
    quantity_ = new QComboBox(form);
    quantity_->setObjectName(QStringLiteral("RzComboBox2"));
    quantity_->setEditable(true);
    // Typed quantities are not added to the list. RzComboBox2Change rewrites whatever is typed to
    // the value that OrderQuantity makes of it.
    quantity_->setInsertPolicy(QComboBox::NoInsert);
    for (int q : account::OrderQuantities()) quantity_->addItem(QString::number(q));
    quantity_->setCurrentText(QString::number(account::kDefaultQuantity));
    quantity_->setAccessibleName(QStringLiteral("Количество СМС"));
    quantity_->lineEdit()->setAccessibleName(quantity_->accessibleName());
    countCaption->setBuddy(quantity_);
    // The starting text stays only until RzComboBox2Change sets the computed price.
    price_ = new QLineEdit(QStringLiteral("40 коп."), form);
    price_->setObjectName(QStringLiteral("RzEdit5"));
    price_->setReadOnly(true);
    price_->setAccessibleName(QStringLiteral("Цена СМС"));
    connect(quantity_, &QComboBox::currentTextChanged, this, [this] { RzComboBox2Change(); });
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(quantity_, 1);
    countRow->addWidget(price_, 1);
    layout->addWidget(countCaption);
    layout->addLayout(countRow);

    auto* sumCaption = new QLabel(QStringLiteral(" Сумма к оплате (руб.): "), form);
    sum_ = new QLabel(form);
    sum_->setObjectName(QStringLiteral("RzPanel61"));
    sum_->setAccessibleDescription(QStringLiteral("Сумма к оплате (руб.)"));
    sum_->setFrameShape(QFrame::StyledPanel);
    sumCaption->setBuddy(sum_);
    layout->addWidget(sumCaption);
    layout->addWidget(sum_);

    auto* buttons = new QHBoxLayout;
    orderButton_ = new QPushButton(QStringLiteral("Заказать счет"), form);
    orderButton_->setObjectName(QStringLiteral("RzButton27"));
    // Ordering stays off until RzEdit4Change finds a non-empty e-mail.
    orderButton_->setEnabled(false);
    account::GreenOnHover(orderButton_);
    cancelOrder_ = new QPushButton(QStringLiteral("Отмена"), form);
    cancelOrder_->setObjectName(QStringLiteral("RzButton29"));
    connect(orderButton_, &QPushButton::clicked, this, [this] { RzButton27Click(); });
    connect(cancelOrder_, &QPushButton::clicked, this, [this] { RzButton29Click(); });
    buttons->addWidget(orderButton_);
    buttons->addWidget(cancelOrder_);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return form;
}

QWidget* InvoicesPage::BuildActsSheet() {
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TabSheet14"));
    auto* layout = new QGridLayout(sheet);

    noActs_ = new QLabel(QStringLiteral("Актов не зарегистрированно"), sheet);
    noActs_->setObjectName(QStringLiteral("RzLabel56"));
    QFont bold = noActs_->font();
    bold.setBold(true);
    noActs_->setFont(bold);
    actList_ = new ui::ReportList(sheet);
    actList_->setObjectName(QStringLiteral("RzListView11"));
    actList_->setAccessibleName(QStringLiteral("Акты"));
    actList_->AddColumn(QStringLiteral("Номер и дата"), 150);
    actList_->AddColumn(QStringLiteral("Сумма (руб.)"), 90);
    actList_->AddColumn(QStringLiteral(" СМС (ед.)"), 80);
    connect(actList_, &ui::ReportList::selectionChange, this, [this] { RzListView11Click(); });
    printAct_ = new QToolButton(sheet);
    printAct_->setObjectName(QStringLiteral("RzMenuButton2"));
    printAct_->setText(QStringLiteral("Печать акта"));
    printAct_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    printAct_->setPopupMode(QToolButton::MenuButtonPopup);
    printAct_->setMenu(documentMenu_);
    // In PrintAct, Print::None falls into the HTML branch, so for an act this button face writes
    // and opens the act's HTML document.
    connect(printAct_, &QToolButton::clicked, this, [this] { RzButton30Click(Print::None); });
    auto* left = new QVBoxLayout;
    left->addWidget(noActs_);
    left->addWidget(actList_, 1);
    auto* printRow = new QHBoxLayout;
    printRow->addWidget(printAct_);
    printRow->addStretch(1);
    left->addLayout(printRow);
    auto* period = new QHBoxLayout;
    from_ = new QDateEdit(sheet);
    to_ = new QDateEdit(sheet);
    const struct {
        QDateEdit* edit;
        const char* name;
        const char16_t* caption;
    } pickers[] = {{from_, "RzDateTimeEdit2", u"Отобразить с"}, {to_, "RzDateTimeEdit3", u"по"}};
    for (const auto& p : pickers) {
        p.edit->setObjectName(QString::fromLatin1(p.name));
        p.edit->setCalendarPopup(true);
        p.edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // The earliest date stands for an empty picker.
        p.edit->setMinimumDate(QDate(1899, 12, 30));
        p.edit->setSpecialValueText(QStringLiteral(" "));
        // Each picker starts at its minimum, so both begin blank.
        p.edit->setDate(p.edit->minimumDate());
        auto* caption = new QLabel(QString::fromUtf16(p.caption), sheet);
        caption->setBuddy(p.edit);
        period->addWidget(caption);
        period->addWidget(p.edit);
        // Any date change rebuilds the act list at once, whichever picker changed.
        connect(p.edit, &QDateEdit::dateChanged, this, [this] { ShowActs(); });
    }
    period->addStretch(1);
    left->addLayout(period);
    layout->addLayout(left, 0, 0, 2, 1);

    actDetails_ =
        Group(QStringLiteral("RzGroupBox15"), QStringLiteral(" Информация об акте: "), sheet);
    auto* details = new QFormLayout(actDetails_);
    actNo_ = ValueRow(details, actDetails_, "RzLabel57", QStringLiteral("No :"));
    actSms_ = ValueRow(details, actDetails_, "RzLabel59", QStringLiteral("СМС (ед.) :"));
    actSum_ = ValueRow(details, actDetails_, "RzLabel63", QStringLiteral("Сумма (руб.) :"));
    actDate_ = ValueRow(details, actDetails_, "RzLabel65", QStringLiteral("Дата :"));
    layout->addWidget(actDetails_, 0, 1);

    infographics_ = Group(QStringLiteral("RzGroupBox16"), QStringLiteral(" Инфографика: "), sheet);
    auto* graphics = new QVBoxLayout(infographics_);
    chart_ = new QChart;
    chart_->setObjectName(QStringLiteral("Chart2"));
    chart_->legend()->hide();
    // The chart holds one stacked series, which LoadDataForChart fills as its first series. The
    // others and selected sets then stack into one bar per act.
    chart_->addSeries(new QStackedBarSeries(chart_));
    chartView_ = new QChartView(chart_, infographics_);
    chartView_->setObjectName(QStringLiteral("Chart2View"));
    chartView_->setAccessibleName(QStringLiteral("Суммы актов"));
    chartView_->viewport()->setAccessibleName(chartView_->accessibleName());
    chartView_->setMinimumHeight(160);
    graphics->addWidget(chartView_, 1);
    auto* totals = new QFormLayout;
    actsCount_ = ValueRow(totals, infographics_, "RzLabel67", QStringLiteral("Актов (ед.) :"));
    actsSum_ = ValueRow(totals, infographics_, "RzLabel70", QStringLiteral("Сумма (руб.) :"));
    actsSms_ = ValueRow(totals, infographics_, "RzLabel72", QStringLiteral("СМС (ед.) :"));
    graphics->addLayout(totals);
    layout->addWidget(infographics_, 1, 1);
    // The list column and the details column share the width 3:2.
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    return sheet;
}

// ---------------------------------------------------------------- invoices

int InvoicesPage::ShowInvoices() {
    // The acts are marked stale so the next TabSheet14Show rebuilds them, even when only invoices
    // changed.
    actsStale_ = true;
    auto& items = invoiceList_->Items();
    items.BeginUpdate();
    items.Clear();
    // Each row keeps its invoice as item data. SelectedInvoice reads it back from there.
    for (const account::InvoiceRow& r : account::InvoiceRows(session_))
        items.Add(r.caption, {r.summ, r.status}, r.icon, r.invoice);
    items.EndUpdate();
    const bool any = items.Count() > 0;
    invoiceList_->setVisible(any);
    noInvoices_->setVisible(!any);
    noInvoicesNote_->setVisible(!any);
    // With rows, the first one is selected. With none, printing is disabled, and RzListView7Click
    // then blanks the details because nothing is selected.
    if (any)
        invoiceList_->SetItemIndex(0);
    else
        printInvoice_->setEnabled(false);
    RzListView7Click();
    return items.Count();
}

TInvoice* InvoicesPage::SelectedInvoice() const {
    const int row = invoiceList_->ItemIndex();
    if (row < 0) return nullptr;
    // The selected row's data is read as a TInvoice; this returns null when no row is selected.
    return invoiceList_->Items()[row].Data().As<TInvoice>();
}

void InvoicesPage::ShowNoInvoiceDetails() {
    for (QLabel* l : {invoiceNo_, invoiceText_, invoiceDate_, invoiceSumm_})
        ShowValue(l, {}, false);
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{recallButton_, printInvoice_, pay_})
        b->setEnabled(false);
    invoiceList_->setToolTip({});
}

void InvoicesPage::RzListView7Click() {
    const TInvoice* inv = SelectedInvoice();
    // The details go blank and the buttons turn off when nothing is selected, when the order form
    // is open, or while an order runs.
    if (!inv || !orderForm_->isHidden() || order_.Running()) {
        ShowNoInvoiceDetails();
        return;
    }
    const bool canOrder = accountChecked_ && newInvoice_->isEnabled();
    // Recalling needs listed status 2 and ordering allowed. Paying needs ordering allowed and an
    // e-mail stored in the session.
    recallButton_->setEnabled(account::ListedStatus(session_, *inv) == 2 && canOrder);
    pay_->setEnabled(canOrder && !session_.EMail.isEmpty());
    printInvoice_->setEnabled(true);
    invoiceList_->setToolTip(account::InvoiceHint(*inv));
    ShowValue(invoiceNo_, inv->No, true);
    ShowValue(invoiceDate_, datetime::DateToText(inv->Date_in), true);
    ShowValue(invoiceText_, inv->Text, true);
    ShowValue(invoiceSumm_, inv->Summ, true);
}

void InvoicesPage::TabSheet7Show() {
    tariff_->setText(numbers::DecimalText(session_.Tarif));
    // Refreshes the tariff, then runs the show handler of whichever tab is current.
    if (pages_->currentIndex() == 0)
        TabSheet13Show();
    else
        TabSheet14Show();
}

void InvoicesPage::TabSheet13Show() {
    if (invoiceList_->isVisible()) invoiceList_->setFocus();
    RzListView7Click();
    tariff_->setText(numbers::DecimalText(session_.Tarif));
}

void InvoicesPage::ShowOrderForm(bool on) {
    orderForm_->setVisible(on);
    newInvoice_->setVisible(!on);
    // The order form takes the place of the new-invoice button and of the details group, and the
    // reverse on closing.
    invoiceDetails_->setVisible(!on);
}

void InvoicesPage::RzButton26Click() {
    // Returns at once if the new-invoice button is disabled, as it is until an account check
    // succeeds.
    if (!newInvoice_->isEnabled()) return;
    invoiceDetails_->hide();
    // The e-mail is loaded from the session and checked at once, which sets the order button and
    // the field colour.
    email_->setText(session_.EMail);
    RzEdit4Change();
    orderForm_->show();
    // The fallback price table is rebuilt from the current tariff on each opening, before the
    // price is computed.
    priceTable_ = account::FallbackPriceTable(session_.Tarif);
    RzComboBox2Change();
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{recallButton_, printInvoice_, pay_})
        b->setEnabled(false);
    newInvoice_->hide();
    quantity_->setFocus();
}

void InvoicesPage::RzComboBox2Change() {
    // When the typed text differs from the parsed quantity, it is rewritten. The signal is blocked
    // so the rewrite does not call this handler again.
    const int q = account::OrderQuantity(quantity_->currentText());
    if (quantity_->currentText() != QString::number(q)) {
        const QSignalBlocker block(quantity_);
        quantity_->setCurrentText(QString::number(q));
    }
    // The unit price depends on the tariff, the price table and the quantity. The price and sum
    // labels are both derived from that one value.
    priceValue_ = account::PricePerSms(session_.Tarif, priceTable_, q);
    price_->setText(account::PriceText(priceValue_));
    sum_->setText(account::SumText(q, priceValue_));
}

void InvoicesPage::RzEdit4Change() {
    // The setText below fires textChanged again. The flag makes that nested call return, and
    // CleanEmail moves the caret to match the cleaned text.
    if (cleaningEmail_) return;
    int caret = email_->cursorPosition();
    const QString clean = account::CleanEmail(email_->text(), &caret);
    if (clean != email_->text()) {
        cleaningEmail_ = true;
        email_->setText(clean);
        email_->setCursorPosition(caret);
        cleaningEmail_ = false;
    }
    const bool filled = !clean.isEmpty();
    // Only a non-empty e-mail is stored. Clearing the field leaves the session's previous address,
    // and the field turns orange.
    if (filled) session_.EMail = clean;
    orderButton_->setEnabled(filled);
    account::MarkField(email_, filled ? "#008000" : "#FF8040");
}

void InvoicesPage::RzButton27Click() {
    if (order_.Running() || !orderButton_->isEnabled()) return;
    // The price is recomputed first, so priceValue_ matches the quantity being ordered.
    RzComboBox2Change();
    const int q = account::OrderQuantity(quantity_->currentText());
    const double price = priceValue_;
    const double sum = account::OrderSum(q, price);
    // A sum below account::kMinimumOrder is refused with a message, and nothing is sent.
    if (sum < account::kMinimumOrder) {
        shell_.MMessageBox(
            1, 0, QStringLiteral("0=Извините, но сумма заказа должна быть не менее 10 рублей."));
        return;
    }
    // Any answer other than 0 cancels the order.
    if (shell_.MMessageBox(1, 1,
                           QStringLiteral("0=Заказать счет на : ") + QString::number(q) +
                               QStringLiteral(" СМС, сумма к оплате: ") + sum_->text() +
                               QStringLiteral(" руб.?")) != 0)
        return;
    // The request is built here on the main thread from the vendor credentials, the installation
    // id, the sum, the quantity and the session's e-mail.
    const service::VendorCredentials vendor = service::VendorCredentials::Of(session_);
    service::CallJob job{service::ServiceCall::Vendor(
                             service::ServiceBaseUrl(), service::script::kSendInvoice, vendor,
                             account::BuildOrderRequest(GetInstallationId(), vendor, sum,
                                                        QString::number(q), session_.EMail),
                             session_.GetProxyAsString()),
                         post_};
    ui::Watch w;
    w.caption = QStringLiteral("Заказ счета ...");
    w.status = w.caption;
    w.pendingCnt = 0;
    // The job yields the positive number in the reply text, or nothing. cnt reports that number or
    // -1. q, sum and price are captured, so OrderDone records exactly what was confirmed.
    order_.Start(
        w, std::move(job), [](service::CallJob j) { return account::PositiveNumber(j.Run().text); },
        {.done = [this, q, sum, price](std::optional<int> n) { OrderDone(n, q, sum, price); },
         .cnt = [](const std::optional<int>& n) { return n ? *n : -1; }});
    // The new-invoice button and the details come back right away, but the order form stays open
    // until OrderDone closes it.
    newInvoice_->show();
    invoiceDetails_->show();
}

void InvoicesPage::OrderDone(std::optional<int> number, int quantity, double sum, double price) {
    // On success, the invoice is recorded with today's time. If the form was already closed, the
    // invoices section is opened instead. The list is rebuilt only on success; TabSheet7Show runs
    // either way.
    if (number) {
        account::AddOrderedInvoice(
            session_, account::OrderedInvoice(*number, quantity, sum, price, datetime::Now()));
        shell_.MMessageBox(
            0, 0,
            QStringLiteral("0=Cчет №") + QString::number(*number) + QStringLiteral(" заказан"));
        if (!orderForm_->isHidden())
            ShowOrderForm(false);
        else
            shell_.OpenSection(ui::kInvoices);
        ShowInvoices();
    } else {
        shell_.MMessageBox(2, 0, QStringLiteral("255=Извините, произошла ошибка при заказе счета"));
    }
    TabSheet7Show();
}

void InvoicesPage::RzButton29Click() {
    // Closes the form, then restores the details and buttons for the current selection.
    ShowOrderForm(false);
    RzListView7Click();
    TabSheet7Show();
}

void InvoicesPage::RzButton28Click() {
    const TInvoice* inv = SelectedInvoice();
    // Returns without action unless an invoice is selected, no recall is running and the recall
    // button is enabled.
    if (!inv || recall_.Running() || !recallButton_->isEnabled()) return;
    if (shell_.MMessageBox(
            1, 1, QStringLiteral("0=Отозвать (аннулировать) счет №") + inv->No + u'?') != 0)
        return;
    // The invoice chosen when the user answered: the selection may change while it runs.
    const QString number = inv->No;
    const service::VendorCredentials vendor = service::VendorCredentials::Of(session_);
    // The recall request takes its e-mail from the order form's field, not from the session.
    service::CallJob job{
        service::ServiceCall::Vendor(
            service::ServiceBaseUrl(), service::script::kDeleteInvoice, vendor,
            account::BuildRecallRequest(GetInstallationId(), vendor, number, email_->text()),
            session_.GetProxyAsString()),
        post_};
    ui::Watch w;
    w.caption = QStringLiteral("Отзыв (аннулирование) счета ...");
    w.status = w.caption;
    w.pendingCnt = 0;
    // Success means the reply text holds a positive number. The invoice number captured above goes
    // to RecallDone.
    recall_.Start(
        w, std::move(job),
        [](service::CallJob j) { return account::PositiveNumber(j.Run().text).has_value(); },
        {.done = [this, number](bool ok) { RecallDone(ok, number); },
         .cnt = [](const bool& ok) { return ok ? 1 : -1; }});
}

void InvoicesPage::RecallDone(bool recalled, const QString& number) {
    if (recalled) {
        account::MarkRecalled(session_, number);
        // ShowInvoices moves the selection to row 0, so the previous row is selected again if it
        // still exists. For example, row 3 of 5 stays selected when 5 rows remain.
        const int row = invoiceList_->ItemIndex();
        ShowInvoices();
        if (row >= 0 && row < invoiceList_->Items().Count()) invoiceList_->SetItemIndex(row);
        shell_.MMessageBox(0, 0, QStringLiteral("0=Cчет №") + number + QStringLiteral(" отозван"));
    } else {
        shell_.MMessageBox(2, 0, QStringLiteral("255=Извините, произошла ошибка при отзыве счета"));
    }
    TabSheet7Show();
    invoiceList_->setFocus();
}

void InvoicesPage::RzButton32Click() {
    // Does nothing without a selected invoice. Otherwise it opens the payment address for that
    // invoice number.
    if (const TInvoice* inv = SelectedInvoice())
        ui::OpenExternal(account::PaymentUrl(account::MakerSite(), inv->No));
}

void InvoicesPage::RzButton33Click() {
    ui::OpenExternal(account::ContractUrl(account::MakerSite()));
}

void InvoicesPage::N27Click() {
    // Nothing is cleared unless the answer is 0. After clearing, the list is rebuilt and the
    // details title is reset.
    if (shell_.MMessageBox(1, 1,
                           QStringLiteral("0=Вы действительно желаете очистить историю счетов "
                                          "(удалить информацию о счетах)?")) != 0)
        return;
    account::ClearInvoices(session_);
    ShowInvoices();
    invoiceDetails_->setTitle(QStringLiteral(" Информация о счете: "));
    shell_.MMessageBox(0, 0, QStringLiteral("0=Информация удалена"));
}

// ---------------------------------------------------------------- acts

void InvoicesPage::TabSheet14Show() {
    // The act list is rebuilt only when ShowInvoices has marked it stale since the last rebuild.
    if (!actsStale_) return;
    ShowActs();
    actsStale_ = false;
}

int InvoicesPage::ShowActs() {
    auto dateOf = [](const QDateEdit* e) {
        // A picker at its lowest date counts as empty and becomes TDateTime(0). Any other date
        // becomes the start of that day.
        return e->date() == e->minimumDate() ? TDateTime(0)
                                             : datetime::FromQDateTime(e->date().startOfDay());
    };
    auto& items = actList_->Items();
    items.BeginUpdate();
    items.Clear();
    for (const account::ActRow& r : account::ActRows(session_.Acts, dateOf(from_), dateOf(to_)))
        items.Add(r.caption, {r.ms, r.sms_sent}, 64, r.act);
    items.EndUpdate();
    const bool any = items.Count() > 0;
    // With no acts, the list, print button, chart group and details are all hidden, and only the
    // no-acts label shows.
    for (QWidget* w :
         std::initializer_list<QWidget*>{printAct_, actList_, infographics_, actDetails_})
        w->setVisible(any);
    noActs_->setVisible(!any);
    if (any) {
        actList_->SetItemIndex(0);
        RzListView11Click();
    } else {
        // With no acts, only the totals are blanked here; the act details keep their last values.
        for (QLabel* l : {actsCount_, actsSum_, actsSms_}) ShowValue(l, {}, false);
    }
    return items.Count();
}

void InvoicesPage::RzListView11Click() {
    const int row = actList_->ItemIndex();
    const TAct* act = row >= 0 ? actList_->Items()[row].Data().As<TAct>() : nullptr;
    // With no act selected, only the details go blank. The chart and totals keep their last
    // values.
    if (!act) {
        for (QLabel* l : {actNo_, actSms_, actSum_, actDate_}) ShowValue(l, {}, false);
        return;
    }
    // The chart is filled from the amount column with the selected act highlighted. Its axes are
    // rebuilt on each selection.
    ChartsPanel::LoadDataForChart(chart_, actList_);
    chart_->createDefaultAxes();
    // The totals come from the rows the list shows, so they follow the date filter.
    std::vector<account::ActRow> rows;
    for (int i = 0; i < actList_->Items().Count(); ++i) {
        const ui::ListItem it = actList_->Items()[i];
        rows.push_back({it.Caption(), it.SubItem(0), it.SubItem(1), nullptr});
    }
    const account::ActTotals t = account::TotalsOf(rows);
    ShowValue(actsCount_, QString::number(t.count), true);
    ShowValue(actsSum_, numbers::DecimalText(t.sum), true);
    ShowValue(actsSms_, numbers::DecimalText(t.sms), true);
    ShowValue(actNo_, act->No, true);
    ShowValue(actDate_, account::ServiceDateText(act->date_end), true);
    ShowValue(actSum_, act->ms, true);
    ShowValue(actSms_, act->sms_sent, true);
}

// ---------------------------------------------------------------- documents

void InvoicesPage::RzButton30Click(Print command) {
    // Only DllLoadingError is caught here. Its text goes to an error message box; any other
    // exception passes on to the caller.
    try {
        if (pages_->currentIndex() == 0)
            PrintInvoice(command);
        else
            PrintAct(command);
    } catch (const webrequest::DllLoadingError& e) {
        shell_.MMessageBox(2, 0, QStringLiteral("255=") + QString::fromUtf8(e.what()));
    }
}

void InvoicesPage::PrintInvoice(Print command) {
    TInvoice* inv = SelectedInvoice();
    if (inv) {
        // The invoice text is prepared before any output, including PDF.
        account::EnsureInvoiceText(*inv);
        if (command == Print::Pdf) {
            ui::OpenExternal(account::InvoicePdfUrl(account::MakerSite(), *inv));
        } else if (command != Print::None) {
            const LineList pairs =
                account::InvoicePlaceholders(session_, *inv, account::AmountInWords(inv->Summ));
            // Local documents are written into the acts folder, named after the invoice. Each
            // format uses its own library.
            const QString base = account::ActsFolder() + u'/' + account::InvoiceDocumentName(*inv);
            const bool word = command == Print::Word;
            const account::DocumentResult r =
                word ? account::WriteWordDocument(QStringLiteral("invdoc.dll"),
                                                  base + QStringLiteral(".doc"), pairs)
                     : account::WriteHtmlDocument(QStringLiteral("invhtml.dll"),
                                                  base + QStringLiteral(".html"), pairs);
            // A failure is logged with its detail and reported. A Word document is not opened
            // after writing; an HTML document is.
            if (!r.ok) {
                qWarning("vestrel: invoice document not written: %s", qUtf8Printable(r.detail));
                ShowPrintError(word);
            } else if (!word) {
                OpenDocument(r.path);
            }
        }
    }
    // The page is refreshed after every print request, even when no invoice is selected.
    TabSheet7Show();
}

void InvoicesPage::PrintAct(Print command) {
    const int row = actList_->ItemIndex();
    if (row < 0) return;
    const ui::ListItem item = actList_->Items()[row];
    const TAct* act = item.Data().As<TAct>();
    if (!act) return;
    const LineList pairs =
        account::ActPlaceholders(session_, *act, item.Caption(), account::AmountInWords(act->ms));
    // The file name comes from the list caption, passed through SafeFileName.
    const QString base = account::ActsFolder() + u'/' + account::SafeFileName(item.Caption());
    // Anything other than Print::Word, including Print::None, takes the HTML branch.
    const bool word = command == Print::Word;
    const account::DocumentResult r =
        word ? account::WriteWordDocument(QStringLiteral("actdoc.dll"),
                                          base + QStringLiteral(".doc"), pairs)
             : account::WriteHtmlDocument(QStringLiteral("acthtml.dll"),
                                          base + QStringLiteral(".html"), pairs);
    if (!r.ok) {
        qWarning("vestrel: act document not written: %s", qUtf8Printable(r.detail));
        ShowPrintError(word);
    } else if (!word) {
        OpenDocument(r.path);
    }
}

void InvoicesPage::ShowPrintError(bool word) {
    // The message names Word or HTML, matching the format that failed.
    shell_.MMessageBox(
        1, 0,
        word ? QStringLiteral("255=Извините, произошла ошибка при публикации документа в "
                              "Microsoft Word")
             : QStringLiteral("255=Извините, произошла ошибка при публикации документа в виде "
                              "HTML-документа"));
}

void InvoicesPage::OpenDocument(const QString& path) {
    // The local path is turned into a file URL so OpenExternal opens it with the system's default
    // program.
    ui::OpenExternal(QUrl::fromLocalFile(path).toString());
}
