/*
 * Builds and runs the program's main window. It has a header with the logo, the notice line and
 * the balance block, a navigation column of section labels beside a tab widget whose tab bar is
 * hidden, and a status bar. The constructor builds these parts in order, hands the status widgets
 * to the balance block, and connects the shell events and the saver. The first activation then
 * fills every page from the session, starts the notice timer and opens the first section.
 * Navigation keeps two name=value lists keyed by label object name, holding each row's top and its
 * icon's name. Closing saves once.
 */
#include "app/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include "account/forms/BalanceBlock.h"
#include "account/forms/InvoicesPage.h"
#include "account/forms/ReportsPage.h"
#include "account/forms/SettingsPage.h"
#include "account/forms/SupportPage.h"
#include "app/AppTitle.h"
#include "app/FirstActivation.h"
#include "app/Pictures.h"
#include "app/SectionWindows.h"
#include "app/SessionSaver.h"
#include "app/TForm4.h"
#include "contacts/forms/ContactsPage.h"
#include "messaging/forms/AutoSendPage.h"
#include "messaging/forms/MailingsPage.h"
#include "model/FirstUse.h"
#include "model/Notices.h"
#include "model/TSession.h"
#include "sandbox/Gateways.h"
#include "ui/Clickable.h"
#include "ui/IconList.h"
#include "ui/MessageBox.h"
#include "ui/ProgressPanel.h"
#include "ui/ShellProgress.h"

namespace {

// Fills both the header and the navigation column, and is the batch label's background when the
// mouse is not over it.
const QColor kHeaderColour(0x85, 0x9B, 0xBA);  // $00BA9B85
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kOrange(0xFF, 0x80, 0x00);  // $000080FF
const QColor kRed(0xFF, 0x00, 0x00);

constexpr int kNavWidth = 190;
constexpr int kRowHeight = 40;  // one section label row in RzPanel43
// How long the notice line stays blank between two notices.
constexpr int kNoticeBlankMs = 500;

// label and icon are object names that are later found with findChild, so they must be unique in
// the window; caption is the visible text, line breaks included.
struct Section {
    const char* label;
    const char* icon;
    const char* caption;
};
// In page order; the position in this table is the page index.
constexpr Section kSections[pictures::kSectionCount] = {
    {"RzLabel17", "Image7", "Рассылки"},
    {"RzLabel16", "Image8", "Контакты"},
    {"RzLabel18", "Image9", "Отчеты"},
    {"RzLabel19", "Image10", "Настройки"},
    {"RzLabel20", "Image11", "Техническая\nподдержка"},
    {"RzLabel38", "Image3", "Счета"},
};

QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The object name is what findChild lookups in this window use to find the widget.
    label->setObjectName(name);
    return label;
}

// Changes only the WindowText role; the background and the other roles are left as they were.
void SetTextColour(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

// "Отключить всплывающие подсказки": while Set1 is on, no control of the application shows
// its hint. Watches the whole application and lets every other event through.
class HintSwitch : public QObject {
public:
    HintSwitch(TSession& session, QObject* parent) : QObject(parent), session_(session) {
        // Installed on qApp, so it sees the ToolTip event of every object in the application.
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Set1 is read on every event, so a change to the option takes effect at the next hint;
        // returning true swallows the hint.
        if (e->type() == QEvent::ToolTip && session_.Set1) return true;
        return QObject::eventFilter(watched, e);
    }

private:
    TSession& session_;
};

}  // namespace

TForm1::TForm1(TSession& session, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      saver_(new SessionSaver(session, this)),
      events_(new ui::ShellEvents(this)) {
    setObjectName(QStringLiteral("Form1"));
    GetInstallationId();  // computed once and kept for the run
    app::SetTitle(QStringLiteral("Vestrel v.") + session_.Ver);  // as the loader set it
    setWindowTitle(app::Title());
    setWindowIcon(QIcon(pictures::Logo(64)));
    setWindowModality(Qt::ApplicationModal);
    ui::SetMainWindow(this);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildHeader(central, layout);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(BuildNavigation(central));
    pages_ = new QTabWidget(central);
    pages_->setObjectName(QStringLiteral("RzPageControl1"));
    pages_->tabBar()->hide();
    pages_->setDocumentMode(true);
    body->addWidget(pages_, 1);
    layout->addLayout(body, 1);
    setCentralWidget(central);

    BuildPages();
    BuildStatusBar();
    // The status widgets come from BuildStatusBar and balance_ from BuildHeader, so this call must
    // follow both.
    balance_->SetWindowParts(infoLine_, fieldStatus_, glyphStatus_);
    BuildMainMenu();
    BuildTimers();
    BuildTray();
    new HintSwitch(session_, this);

    connect(events_, &ui::ShellEvents::interfaceOptionsChanged, this,
            [this] { ApplyInterfaceOptions(); });
    connect(events_, &ui::ShellEvents::accountDataChanged, this, [this] { ShowServiceLabel(); });
    connect(saver_, &SessionSaver::periodicSaveStarted, this,
            [this] { SetStatusText(QStringLiteral("Автоматическое сохранение данных ...")); });
    connect(saver_, &SessionSaver::periodicSaveFinished, this, [this](int) { SetStatusText({}); });
    // FormActivate is the callback given to FirstActivation, whose Done() is what
    // FirstActivationDone reports.
    firstActivation_ = new FirstActivation(this, [this] { FormActivate(); });
    resize(1100, 720);
    setMinimumSize(980, 640);
}

// The header and the sections go first, while the window is still whole: an operation of
// theirs that shows the progress panel takes it down through this window (ui::Shell), which
// must not have begun its own destruction then.
TForm1::~TForm1() { delete takeCentralWidget(); }

// ---------------------------------------------------------------- building the window

void TForm1::BuildHeader(QWidget* parent, QVBoxLayout* layout) {
    auto* header = new QFrame(parent);
    header->setObjectName(QStringLiteral("RzPanel26"));
    // Fixed height of 79, painted with kHeaderColour through autoFillBackground. The row holds the
    // brand block, then the notice line, which takes the spare width (stretch 1), then the balance
    // block.
    header->setFixedHeight(79);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, kHeaderColour);
    header->setPalette(pal);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 6, 8, 6);

    auto* brand = new QFrame(header);
    brand->setObjectName(QStringLiteral("RzPanel14"));
    auto* brandRow = new QHBoxLayout(brand);
    brandRow->setContentsMargins(0, 0, 0, 0);
    auto* logo = MakeLabel(QStringLiteral("Image1"), QString(), brand);
    logo->setPixmap(pictures::Logo(60));
    logo->setAccessibleName(QStringLiteral("Сайт программы Vestrel"));
    logo->setCursor(Qt::PointingHandCursor);
    ui::OnClick(logo, [this] { Image1Click(); });
    brandRow->addWidget(logo);
    auto* brandTexts = new QVBoxLayout;
    brandTexts->setSpacing(0);
    auto* tagline =
        MakeLabel(QStringLiteral("RzLabel2"),
                  QStringLiteral("Программа для отправки СМС\nи создания СМС рассылок"), brand);
    SetTextColour(tagline, Qt::white);
    auto* edition = MakeLabel(QStringLiteral("RzLabel3"),
                              QStringLiteral("Vestrel Бизнес\nv.") + session_.Ver, brand);
    QFont bold = edition->font();
    bold.setBold(true);
    edition->setFont(bold);
    SetTextColour(edition, QColor(0x10, 0x24, 0x48));
    brandTexts->addWidget(tagline);
    brandTexts->addWidget(edition);
    brandRow->addLayout(brandTexts);
    row->addWidget(brand);

    // This start text stays until a demo notice or Timer4Timer replaces it.
    infoLine_ = MakeLabel(QStringLiteral("RzPanel37"),
                          QStringLiteral("Вы используете программу Vestrel. Коллектив "
                                         "разработчиков желает Вам приятной работы"),
                          header);
    infoLine_->setToolTip(QStringLiteral("Информационные сообщения"));
    // When the mouse is over the line, this tip travels up to the window, whose event() writes it
    // into the status pane.
    infoLine_->setStatusTip(infoLine_->toolTip());
    infoLine_->setWordWrap(true);
    infoLine_->setAutoFillBackground(true);
    infoLine_->setFrameShape(QFrame::StyledPanel);
    infoLine_->setMargin(6);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setBold(true);
    infoLine_->setFont(verdana);
    QPalette cream = infoLine_->palette();
    cream.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
    cream.setColor(QPalette::WindowText, kNavy);
    infoLine_->setPalette(cream);
    infoLine_->setMinimumWidth(300);
    row->addWidget(infoLine_, 1);

    // balance_ is used later by SetWindowParts and RefreshBalance; its two icons are replaced by
    // the pictures drawn in code.
    balance_ = new BalanceBlock(session_, *this, header);
    balance_->Image19()->setPixmap(pictures::Refresh(24));
    balance_->Image20()->setPixmap(pictures::TopUp(24));
    row->addWidget(balance_);
    layout->addWidget(header);
}

QWidget* TForm1::BuildNavigation(QWidget* parent) {
    auto* nav = new QFrame(parent);
    nav->setObjectName(QStringLiteral("RzPanel35"));
    nav->setFixedWidth(kNavWidth);
    nav->setAutoFillBackground(true);
    QPalette pal = nav->palette();
    pal.setColor(QPalette::Window, kHeaderColour);
    pal.setColor(QPalette::WindowText, Qt::white);
    nav->setPalette(pal);
    auto* column = new QVBoxLayout(nav);
    column->setContentsMargins(0, 8, 0, 8);

    auto* newRow = new QHBoxLayout;
    newRow->setContentsMargins(14, 4, 4, 4);
    newRow->setSpacing(0);
    auto* plus = MakeLabel(QStringLiteral("Image5"), QStringLiteral("+"), nav);
    QFont bold = plus->font();
    bold.setBold(true);
    QFont plusFont = bold;
    // The plus is 1.6 times the bold label's size; the same bold font, made 1.1 times larger, is
    // reused for the section labels.
    plusFont.setPointSizeF(plusFont.pointSizeF() * 1.6);
    plus->setFont(plusFont);
    auto* newMailing =
        MakeLabel(QStringLiteral("RzLabel15"), QStringLiteral("   Новая рассылка"), nav);
    newMailing->setFont(bold);
    newMailing->setCursor(Qt::PointingHandCursor);
    ui::OnClick(newMailing, [this] { mailings_->RzLabel15Click(); });
    // Hovering either the plus or the text runs the same handler on both widgets, so they change
    // together.
    for (QLabel* hovered : {newMailing, plus}) {
        ui::OnHover(hovered, [newMailing, plus](bool inside) {
            if (inside)
                MailingsPage::RzLabel15MouseMove(newMailing, plus);
            else
                MailingsPage::RzLabel15MouseLeave(newMailing, plus);
        });
    }
    // Called once so the row starts in its not-hovered look before any mouse event arrives.
    MailingsPage::RzLabel15MouseLeave(newMailing, plus);
    newRow->addWidget(plus);
    newRow->addWidget(newMailing, 1);
    column->addLayout(newRow);

    auto* sections = new QWidget(nav);
    sections->setObjectName(QStringLiteral("RzPanel43"));
    // Tall enough for every row: 6 x 40 + 16 = 256.
    sections->setFixedHeight(pictures::kSectionCount * kRowHeight + 16);
    // Created before the labels in the same parent, so the labels, as later siblings, are painted
    // above the highlight.
    highlight_ = MakeLabel(QStringLiteral("Image4"), QString(), sections);
    highlight_->setPixmap(pictures::Highlight(kNavWidth - 12, kRowHeight + 2));
    highlight_->setGeometry(6, 0, kNavWidth - 12, kRowHeight + 2);
    QFont sectionFont = bold;
    sectionFont.setPointSizeF(sectionFont.pointSizeF() * 1.1);
    for (int i = 0; i < pictures::kSectionCount; ++i) {
        const Section& s = kSections[i];
        // Rows start at 10 and step by 40, so row 2, "Отчеты", has top 90. positions_ records this
        // so that RzLabel17Click can move the highlight to 85.
        const int top = 10 + i * kRowHeight;
        positions_.Add(QString::fromLatin1(s.label) + u'=' + QString::number(top));
        iconNames_.Add(QString::fromLatin1(s.label) + u'=' + QString::fromLatin1(s.icon));
        auto* icon = MakeLabel(QString::fromLatin1(s.icon), QString(), sections);
        icon->setAccessibleName(QString::fromUtf8(s.caption).simplified());
        icon->setGeometry(16, top, 32, 32);
        // Odd pictures are the normal ones; RzLabel17Click puts picture 2*i on the chosen row.
        icon->setPixmap(pictures::ImageList1(2 * i + 1));
        icon->setCursor(Qt::PointingHandCursor);
        auto* label =
            MakeLabel(QString::fromLatin1(s.label), QString::fromUtf8(s.caption), sections);
        label->setFont(sectionFont);
        label->setGeometry(56, top - 3, kNavWidth - 64, 38);
        label->setCursor(Qt::PointingHandCursor);
        // Both the icon and the label pass the label, because RzLabel17Click finds the row by the
        // sender's object name.
        ui::OnClick(label, [this, label] { RzLabel17Click(label); });
        ui::OnClick(icon, [this, label] { RzLabel17Click(label); });
        sectionLabels_ << label;
    }
    column->addWidget(sections);
    column->addStretch(1);

    // ShowServiceLabel replaces this text on every accountDataChanged.
    serviceLabel_ = MakeLabel(QStringLiteral("RzLabel45"), QStringLiteral(" Сервис отправки:"), nav);
    serviceLabel_->setWordWrap(true);
    serviceLabel_->setContentsMargins(12, 4, 8, 4);
    serviceLabel_->setCursor(Qt::PointingHandCursor);
    ui::OnClick(serviceLabel_, [this] { RzLabel45Click(); });
    column->addWidget(serviceLabel_);

    auto* batch = MakeLabel(QStringLiteral("RzLabel73"),
                            QStringLiteral("Пакетная\n рассылка из Excel (формат CSV)"), nav);
    batch->setWordWrap(true);
    batch->setContentsMargins(12, 6, 8, 6);
    batch->setAutoFillBackground(true);
    batch->setCursor(Qt::PointingHandCursor);
    ui::OnClick(batch, [this] { RzLabel73Click(); });
    // Hover colours of the batch label: yellow on navy, white on the panel colour.
    ui::OnHover(batch, [batch](bool in) {
        QPalette p = batch->palette();
        p.setColor(QPalette::WindowText, in ? QColor(0xFF, 0xFF, 0x00) : QColor(Qt::white));
        p.setColor(QPalette::Window, in ? kNavy : kHeaderColour);
        batch->setPalette(p);
    });
    column->addWidget(batch);
    return nav;
}

void TForm1::BuildPages() {
    // Pages are created without a parent and become children of pages_ through addTab. Their order
    // in sectionPages_ is the tab index, and the first six match kSections.
    mailings_ = new MailingsPage(session_, *this);
    contacts_ = new ContactsPage(session_, *this);
    reports_ = new ReportsPage(session_, *this);
    settings_ = new SettingsPage(session_, *this);
    // The settings and mailings pages get other sections' windows as openers built with this
    // window as the shell.
    settings_->SetWindows(SettingsWindows(session_, *this));
    mailings_->SetBatchMailing(BatchMailingCommand(session_, *this, this));
    mailings_->SetSmtpSettingsDialog(SmtpSettingsDialog(session_, *this));
    support_ = new SupportPage(session_, *this);
    invoices_ = new InvoicesPage(session_, *this);
    autoSend_ = new AutoSendPage(session_, *this);
    sectionPages_ = {mailings_, contacts_, reports_, settings_, support_, invoices_, autoSend_};
    for (ui::SectionPage* page : sectionPages_)
        pages_->addTab(page, page->HeaderPanel()->findChild<QLabel*>()->text());

    support_->Image25()->setPixmap(pictures::Logo(64));
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        // Entering settings while its inner page control is on tab 0 calls RzTabSheet1Show,
        // because that tab becomes visible without an inner tab switch.
        if (index == ui::kSettings && settings_->RzPageControl5()->currentIndex() == 0)
            settings_->RzTabSheet1Show();
    });
}

void TForm1::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("RzStatusBar1"));
    bar->setSizeGripEnabled(true);
    statusPane_ = MakeLabel(QStringLiteral("RzStatusPane1"), QString(), bar);
    progressStatus_ = new QProgressBar(bar);
    progressStatus_->setObjectName(QStringLiteral("RzProgressStatus1"));
    progressStatus_->setFixedWidth(140);
    progressStatus_->setMaximumHeight(14);
    progressStatus_->setTextVisible(false);
    progressStatus_->setValue(0);
    fieldStatus_ =
        MakeLabel(QStringLiteral("RzFieldStatus1"), QStringLiteral("Соединения нет"), bar);
    glyphStatus_ = MakeLabel(QStringLiteral("RzGlyphStatus1"), QString(), bar);
    // Starts in the disconnected state; the balance block later receives this label and the field
    // label to update them.
    glyphStatus_->setPixmap(ui::IconList::Shared().Pixmap(ui::icons::Disconnected));
    bar->addWidget(statusPane_, 1);
    bar->addPermanentWidget(progressStatus_);
    bar->addPermanentWidget(fieldStatus_);
    bar->addPermanentWidget(glyphStatus_);
}

void TForm1::BuildTimers() {
    timer4_ = new QTimer(this);
    timer4_->setObjectName(QStringLiteral("Timer4"));
    // Timer4 rotates the notices every 20 s and is started only in FormActivate.
    timer4_->setInterval(20000);
    connect(timer4_, &QTimer::timeout, this, [this] { Timer4Timer(); });
    timer10_ = new QTimer(this);
    timer10_->setObjectName(QStringLiteral("Timer10"));
    // Fires every 300000 ms (5 minutes). StartPeriodicSave starts nothing before SessionLoaded, or
    // while an earlier periodic save is still running.
    timer10_->setInterval(300000);
    connect(timer10_, &QTimer::timeout, this, [this] { StartPeriodicSave(); });
    timer10_->start();  // from the first moment the window exists
}

void TForm1::BuildTray() {
    tray_ = new QSystemTrayIcon(ui::IconList::Shared().Icon(ui::icons::Program), this);
    tray_->setObjectName(QStringLiteral("RzTrayIcon1"));
    tray_->setToolTip(app::Title());
    // Any activation of the tray icon restores the window, raises it and gives it focus.
    connect(tray_, &QSystemTrayIcon::activated, this, [this] {
        showNormal();
        raise();
        activateWindow();
    });
    // The icon is always created but shown only when a system tray exists; closeEvent hides it.
    if (QSystemTrayIcon::isSystemTrayAvailable()) tray_->show();
}

// ---------------------------------------------------------------- life cycle

bool TForm1::FirstActivationDone() const { return firstActivation_->Done(); }

void TForm1::SessionLoaded() {
    // Until this call every save is refused.
    saver_->SetLoaded(true);
    settings_->RzTabSheet1Show();  // so closing keeps a start password never looked at
}

void TForm1::ShowFromLoader() {
    show();
    raise();
    activateWindow();
}

void TForm1::FormActivate() {
    firstuse::Prepare(session_, demo_);
    if (demo_) {
        // Gateway centres without an account of their own get the look-alikes' demo account.
        sandbox::GiveDemoGatewayAccounts(session_);
        // The demo notice goes to the front of the shared notice list and is shown at once,
        // without waiting for Timer4.
        notices::List().Insert(0, firstuse::DemoNotice());
        ShowNotice(0);
    }

    // Every page shows what the session holds.
    emit events_->interfaceOptionsChanged();
    emit events_->signaturesChanged();
    emit events_->templatesChanged();
    emit events_->contactsChanged();
    emit events_->mailingsChanged();

    timer4_->start();
    // Opens the first section through the same path as a click, which also places the highlight
    // and sets the icons.
    RzLabel17Click(sectionLabels_.first());
    RefreshBalance();
    qInfo("vestrel: main window ready");
    // Emitted before the welcome dialog's blocking exec, so timers that listeners start here fire
    // while that dialog is open.
    emit firstActivationFinished();

    if (TForm4::ShouldShow()) {
        // Stack dialog; its links open through app::OpenExternal, and it is destroyed when exec
        // returns.
        TForm4 welcome(this);
        connect(&welcome, &TForm4::linkClicked, this,
                [](const QString& url) { app::OpenExternal(url); });
        welcome.exec();
    }
}

int TForm1::SaveLikeClosing() {
    // StorePrgPswd runs before the save. The panel stays up for the whole of SaveNow, which first
    // waits for a running periodic save, and goes away when progress leaves scope. Returns 0 on
    // success and -1 otherwise.
    settings_->StorePrgPswd();
    ui::ShellProgress progress(*this, QStringLiteral("Сохранение данных ..."));
    return saver_->SaveNow();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // closing_ makes the final save happen only once: on a later close event the window only
    // accepts and emits closed. Both timers stop before the save, so no new periodic save or
    // notice change starts during or after it.
    if (!closing_) {
        closing_ = true;
        timer10_->stop();
        timer4_->stop();
        // The result is not checked, so the window closes even when the save returns -1.
        SaveLikeClosing();
        tray_->hide();
    }
    event->accept();
    emit closed();
}

void TForm1::StartPeriodicSave() { saver_->StartPeriodicSave(); }

// ---------------------------------------------------------------- the shell

int TForm1::MMessageBox(int T, int BT, const QString& Txt) {
    return ui::MessageBox::Show(this, Txt, T, BT);
}

ui::ProgressPanel* TForm1::CreateProgressPanel(const QString& s) {
    return ui::CreateProgressPanel(session_, this, s);
}

void TForm1::FreeProgressPanel(ui::ProgressPanel* panel) { ui::FreeProgressPanel(session_, panel); }

void TForm1::SetStatusText(const QString& s) { statusPane_->setText(s); }

void TForm1::SetTranslit(const TTranslit* translit) { mailings_->SetTranslit(translit); }

void TForm1::RefreshBalance() { balance_->Image19Click(); }

// ---------------------------------------------------------------- navigation

void TForm1::RzLabel17Click(QWidget* sender) {
    // Every icon is first reset to its normal picture, and the chosen row then gets its
    // highlighted one. Position i in iconNames_ is the row index, so the normal picture is 2*i+1.
    for (int i = 0; i < iconNames_.Count(); ++i) {
        if (QLabel* icon = findChild<QLabel*>(iconNames_.ValueFromIndex(i)))
            icon->setPixmap(pictures::ImageList1(2 * i + 1));
    }
    const QString name = sender ? sender->objectName() : QString();
    bool ok = false;
    const int top = positions_.Value(name).toInt(&ok);
    // The highlight sits 5 units above the row's top: for top 50 it moves to y 45.
    if (ok) highlight_->move(highlight_->x(), top - 5);
    const int index = iconNames_.IndexOfName(name);
    // When the name matches no row, the method returns here: the icons have been reset, but the
    // label colours and the current page are unchanged.
    if (index < 0) return;
    if (QLabel* icon = findChild<QLabel*>(iconNames_.ValueFromIndex(index)))
        icon->setPixmap(pictures::ImageList1(2 * index));
    for (QLabel* label : sectionLabels_)
        SetTextColour(label, label == sender ? QColor(0xFF, 0xD8, 0x40) : QColor(Qt::white));
    // The row index is used as the page index, which holds because kSections and sectionPages_
    // share the same order.
    pages_->setCurrentIndex(index);
}

void TForm1::OpenSection(int index) {
    // Indexes with a label go through the click path. Auto-send, at the index after the last
    // label, has no row and only switches the page; any other index does nothing.
    if (index >= 0 && index < sectionLabels_.size())
        RzLabel17Click(sectionLabels_[index]);
    else if (index >= 0 && index < pages_->count())
        pages_->setCurrentIndex(index);
}

int TForm1::CurrentSection() const { return pages_->currentIndex(); }

void TForm1::N15Click() { OpenSection(ui::kSettings); }
void TForm1::N16Click() { OpenSection(ui::kSupport); }
void TForm1::N22Click() { close(); }

void TForm1::Image1Click() {
    app::OpenExternal(QStringLiteral("https://") + QString::fromUtf16(notices::kSite));
}

void TForm1::RzLabel45Click() {
    // A null ActiveSMSC falls back to notices::kSite, and an empty site opens nothing.
    const QString site =
        session_.ActiveSMSC ? session_.ActiveSMSC->Site : QString::fromUtf16(notices::kSite);
    if (!site.isEmpty()) app::OpenExternal(site);
}

// The action is triggered only when the page offers it and it is enabled, so a disabled batch
// mailing cannot be started from this label either.
void TForm1::RzLabel73Click() {
    // The batch mailing is the mailings page's "Пакетная рассылка".
    if (QAction* batch = mailings_->Offered(QStringLiteral("N46")); batch && batch->isEnabled())
        batch->trigger();
}

void TForm1::ShowServiceLabel() {
    const QString name = session_.ActiveSMSC ? session_.ActiveSMSC->Name : QStringLiteral("Vestrel");
    const QString site =
        session_.ActiveSMSC ? session_.ActiveSMSC->Site : QString::fromUtf16(notices::kSite);
    serviceLabel_->setText(QStringLiteral(" Сервис отправки:\n") + name + u'\n' + site);
    // Invoices, top-up, backup, invoice history and auto-send are the vendor service's: a
    // gateway centre hides them.
    const bool vendor = !session_.ActiveSMSC || session_.ActiveSMSC->ID == 0;
    // The row is found by label name rather than by a fixed index, so its position in kSections
    // can change.
    const int invoices = iconNames_.IndexOfName(QStringLiteral("RzLabel38"));
    if (invoices >= 0 && invoices < sectionLabels_.size()) {
        sectionLabels_[invoices]->setVisible(vendor);
        if (QLabel* icon = findChild<QLabel*>(iconNames_.ValueFromIndex(invoices)))
            icon->setVisible(vendor);
    }
    balance_->Image20()->setVisible(vendor);
    // Each of these actions is looked up by name and skipped when it does not exist.
    for (const char* name : {"N17", "N27", "N35"})
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            action->setVisible(vendor);
}

// ---------------------------------------------------------------- options and notices

void TForm1::ApplyInterfaceOptions() {
    // Set1 is read by the hint switch on every hint; Set2 hides the section headers, except
    // that of the automatic-sending page.
    for (ui::SectionPage* page : sectionPages_)
        if (page != autoSend_) page->SetHeaderShown(!session_.Set2);
}

void TForm1::Timer4Timer() {
    const LineList& list = notices::List();
    if (list.IsEmpty()) return;
    // Steps to the next notice and wraps to 0 after the last one: with 3 notices the tag goes 1,
    // 2, 0.
    infoLineTag_ = infoLineTag_ + 1 >= list.Count() ? 0 : infoLineTag_ + 1;
    infoLine_->clear();
    const int index = infoLineTag_;
    // The line stays blank for kNoticeBlankMs before the text returns; the index is captured by
    // value, and if the list has shrunk meanwhile, ShowNotice's range check drops it.
    QTimer::singleShot(kNoticeBlankMs, this, [this, index] { ShowNotice(index); });
}

void TForm1::ShowNotice(int index) {
    const LineList& list = notices::List();
    if (index < 0 || index >= list.Count()) return;
    const QString code = list.Name(index);
    infoLine_->setText(list.ValueFromIndex(index));
    // Code 0 shows in red, 1 in navy and 2 in orange; any other code keeps the colour the line
    // already had.
    if (code == QLatin1String("0"))
        SetTextColour(infoLine_, kRed);
    else if (code == QLatin1String("1"))
        SetTextColour(infoLine_, kNavy);
    else if (code == QLatin1String("2"))
        SetTextColour(infoLine_, kOrange);
}

// ---------------------------------------------------------------- events

bool TForm1::event(QEvent* e) {
    // Status tips from child widgets reach the window here and go straight into the pane.
    // Returning true keeps QMainWindow from showing them as a status bar message, which would hide
    // the pane meanwhile.
    if (e->type() == QEvent::StatusTip) {
        statusPane_->setText(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}
