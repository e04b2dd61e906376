#include "app/TForm1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include "account/forms/InvoicesPage.h"
#include "account/forms/ReportsPage.h"
#include "account/forms/SettingsPage.h"
#include "account/forms/SupportPage.h"
#include "app/AppTitle.h"
#include "app/FirstActivation.h"
#include "app/Pictures.h"
#include "app/SessionSaver.h"
#include "app/TForm4.h"
#include "contacts/forms/ContactsPage.h"
#include "contacts/forms/TreePresentation.h"
#include "messaging/forms/AutoSendPage.h"
#include "messaging/forms/MailingsPage.h"
#include "model/Notices.h"
#include "model/TSession.h"
#include "ui/IconList.h"
#include "ui/MessageBox.h"
#include "ui/ProgressPanel.h"

namespace {

const QColor kHeaderColour(0x85, 0x9B, 0xBA);  // $00BA9B85
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kOrange(0xFF, 0x80, 0x00);  // $000080FF
const QColor kRed(0xFF, 0x00, 0x00);

constexpr int kNavWidth = 190;
constexpr int kRowHeight = 40;  // one section label row in RzPanel43
constexpr int kNoticeBlankMs = 500;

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
    label->setObjectName(name);
    return label;
}

void SetTextColour(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

}  // namespace

TForm1::TForm1(TSession& session, QWidget* parent)
    : QMainWindow(parent), session_(session), saver_(new SessionSaver(session, this)) {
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
    BuildMainMenu();
    BuildPopupMenus();
    BuildTimers();
    BuildTray();
    qApp->installEventFilter(this);  // hints off ("Отключить всплывающие подсказки")

    connect(saver_, &SessionSaver::periodicSaveStarted, this, [this] {
        statusPane_->setText(QStringLiteral("Автоматическое сохранение данных ..."));
    });
    connect(saver_, &SessionSaver::periodicSaveFinished, this,
            [this](int) { statusPane_->clear(); });
    firstActivation_ = new FirstActivation(this, [this] { FormActivate(); });
    resize(1100, 720);
    setMinimumSize(980, 640);
}

TForm1::~TForm1() { qApp->removeEventFilter(this); }

// ---------------------------------------------------------------- building the window

void TForm1::BuildHeader(QWidget* parent, QVBoxLayout* layout) {
    auto* header = new QFrame(parent);
    header->setObjectName(QStringLiteral("RzPanel26"));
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
    logo->setCursor(Qt::PointingHandCursor);
    logo->installEventFilter(this);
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

    infoLine_ = MakeLabel(QStringLiteral("RzPanel37"),
                          QStringLiteral("Вы используете программу Vestrel. Коллектив "
                                         "разработчиков желает Вам приятной работы"),
                          header);
    infoLine_->setToolTip(QStringLiteral("Информационные сообщения"));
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

    auto* balanceBlock = new QFrame(header);
    balanceBlock->setObjectName(QStringLiteral("RzPanel5"));
    balanceBlock->setToolTip(QStringLiteral("Ваш баланс"));
    balanceBlock->setStatusTip(balanceBlock->toolTip());
    auto* grid = new QGridLayout(balanceBlock);
    grid->setContentsMargins(4, 0, 0, 0);
    grid->setVerticalSpacing(2);
    auto* title =
        MakeLabel(QStringLiteral("RzPanel15"), QStringLiteral("Ваш баланс"), balanceBlock);
    title->setAlignment(Qt::AlignCenter);
    SetTextColour(title, Qt::white);
    title->setFont(bold);
    balance_ = MakeLabel(QStringLiteral("RzPanel36"), QString(), balanceBlock);
    balance_->setAlignment(Qt::AlignCenter);
    balance_->setAutoFillBackground(true);
    balance_->setMinimumWidth(120);
    balance_->setFrameShape(QFrame::StyledPanel);
    QPalette white = balance_->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, kNavy);
    balance_->setPalette(white);
    QFont big = bold;
    big.setPointSizeF(big.pointSizeF() * 1.2);
    balance_->setFont(big);
    auto* refresh = MakeLabel(QStringLiteral("Image19"), QString(), balanceBlock);
    refresh->setPixmap(pictures::Refresh(24));
    refresh->setToolTip(QStringLiteral("Обновить баланс"));
    refresh->setStatusTip(refresh->toolTip());
    refresh->setEnabled(false);  // the balance check is not part of this build yet
    auto* topUp = MakeLabel(QStringLiteral("Image20"), QString(), balanceBlock);
    topUp->setPixmap(pictures::TopUp(24));
    topUp->setToolTip(QStringLiteral("Пополнить баланс"));
    topUp->setStatusTip(topUp->toolTip());
    topUp->setCursor(Qt::PointingHandCursor);
    topUp->installEventFilter(this);
    grid->addWidget(title, 0, 0);
    grid->addWidget(balance_, 1, 0);
    grid->addWidget(refresh, 1, 1);
    grid->addWidget(topUp, 1, 2);
    row->addWidget(balanceBlock);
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
    plusFont.setPointSizeF(plusFont.pointSizeF() * 1.6);
    plus->setFont(plusFont);
    auto* newMailing =
        MakeLabel(QStringLiteral("RzLabel15"), QStringLiteral("   Новая рассылка"), nav);
    newMailing->setFont(bold);
    newMailing->setCursor(Qt::PointingHandCursor);
    newMailing->installEventFilter(this);
    newRow->addWidget(plus);
    newRow->addWidget(newMailing, 1);
    column->addLayout(newRow);

    auto* sections = new QWidget(nav);
    sections->setObjectName(QStringLiteral("RzPanel43"));
    sections->setFixedHeight(pictures::kSectionCount * kRowHeight + 16);
    highlight_ = MakeLabel(QStringLiteral("Image4"), QString(), sections);
    highlight_->setPixmap(pictures::Highlight(kNavWidth - 12, kRowHeight + 2));
    highlight_->setGeometry(6, 0, kNavWidth - 12, kRowHeight + 2);
    QFont sectionFont = bold;
    sectionFont.setPointSizeF(sectionFont.pointSizeF() * 1.1);
    for (int i = 0; i < pictures::kSectionCount; ++i) {
        const Section& s = kSections[i];
        const int top = 10 + i * kRowHeight;
        positions_.Add(QString::fromLatin1(s.label) + u'=' + QString::number(top));
        iconNames_.Add(QString::fromLatin1(s.label) + u'=' + QString::fromLatin1(s.icon));
        auto* icon = MakeLabel(QString::fromLatin1(s.icon), QString(), sections);
        icon->setGeometry(16, top, 32, 32);
        icon->setPixmap(pictures::ImageList1(2 * i + 1));
        icon->setCursor(Qt::PointingHandCursor);
        icon->installEventFilter(this);
        auto* label =
            MakeLabel(QString::fromLatin1(s.label), QString::fromUtf8(s.caption), sections);
        label->setFont(sectionFont);
        label->setGeometry(56, top - 3, kNavWidth - 64, 38);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        sectionLabels_ << label;
        sectionIcons_.insert(label->objectName(), icon);
    }
    column->addWidget(sections);
    column->addStretch(1);

    serviceLabel_ = MakeLabel(QStringLiteral("RzLabel45"), QStringLiteral("Сервис отправки:"), nav);
    serviceLabel_->setWordWrap(true);
    serviceLabel_->setContentsMargins(12, 4, 8, 4);
    serviceLabel_->setCursor(Qt::PointingHandCursor);
    serviceLabel_->installEventFilter(this);
    column->addWidget(serviceLabel_);

    auto* batch = MakeLabel(QStringLiteral("RzLabel73"),
                            QStringLiteral("Пакетная\n рассылка из Excel (формат CSV)"), nav);
    batch->setWordWrap(true);
    batch->setContentsMargins(12, 6, 8, 6);
    batch->setAutoFillBackground(true);
    batch->setCursor(Qt::PointingHandCursor);
    batch->installEventFilter(this);
    column->addWidget(batch);
    return nav;
}

void TForm1::BuildPages() {
    mailings_ = new MailingsPage(session_);
    contacts_ = new ContactsPage(session_);
    reports_ = new ReportsPage(session_);
    settings_ = new SettingsPage(session_);
    support_ = new SupportPage(session_);
    invoices_ = new InvoicesPage(session_);
    autoSend_ = new AutoSendPage(session_);
    pages_->addTab(mailings_, QStringLiteral("Рассылки"));
    pages_->addTab(contacts_, QStringLiteral("Контакты"));
    pages_->addTab(reports_, QStringLiteral("Отчеты"));
    pages_->addTab(settings_, QStringLiteral("Настройки"));
    pages_->addTab(support_, QStringLiteral("Справка и техническая поддержка"));
    pages_->addTab(invoices_, QStringLiteral("Оплата и счета"));
    pages_->addTab(autoSend_, QStringLiteral("Автоматическая отправка сообщений"));

    support_->Image25()->setPixmap(pictures::Logo(64));
    connect(support_, &SupportPage::logoClicked, this, [this] { Image1Click(); });
    connect(settings_->RzCheckBox2(), &QCheckBox::clicked, this, [this] { RzCheckBox2Click(); });
    connect(settings_->RzCheckBox3(), &QCheckBox::clicked, this, [this] { RzCheckBox3Click(); });
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 3 && settings_->RzPageControl5()->currentIndex() == 0)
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
    glyphStatus_->setPixmap(ui::IconList::Shared().Pixmap(ui::icons::Disconnected));
    bar->addWidget(statusPane_, 1);
    bar->addPermanentWidget(progressStatus_);
    bar->addPermanentWidget(fieldStatus_);
    bar->addPermanentWidget(glyphStatus_);
}

void TForm1::BuildTimers() {
    // Result-watch timers (100 ms) are started by the operations that own them.
    static constexpr int kIntervals[] = {0, 100, 100, 100, 20000, 100, 100, 100, 100, 100, 300000};
    for (int n = 1; n <= 10; ++n) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("Timer") + QString::number(n));
        timer->setInterval(kIntervals[n]);
        timers_.insert(n, timer);
    }
    connect(timers_[4], &QTimer::timeout, this, [this] { Timer4Timer(); });
    connect(timers_[10], &QTimer::timeout, this, [this] { StartPeriodicSave(); });
    timers_[10]->start();  // from the first moment the window exists
}

void TForm1::BuildTray() {
    tray_ = new QSystemTrayIcon(ui::IconList::Shared().Icon(ui::icons::Program), this);
    tray_->setObjectName(QStringLiteral("RzTrayIcon1"));
    tray_->setToolTip(app::Title());
    connect(tray_, &QSystemTrayIcon::activated, this, [this] {
        showNormal();
        raise();
        activateWindow();
    });
    if (QSystemTrayIcon::isSystemTrayAvailable()) tray_->show();
}

// ---------------------------------------------------------------- life cycle

bool TForm1::FirstActivationDone() const { return firstActivation_->Done(); }

void TForm1::SessionLoaded() {
    saver_->SetLoaded(true);
    settings_->RzTabSheet1Show();  // so closing keeps a start password never looked at
}

void TForm1::ShowFromLoader() {
    show();
    raise();
    activateWindow();
}

void TForm1::FormActivate() {
    session_.InitLoading();
    if (session_.Login.contains(QLatin1String("<!DOCTYPE"))) {
        session_.Login.clear();
        session_.Pswd.clear();
    }
    if (demo_) {
        if (session_.Login.isEmpty()) {
            session_.Login = QStringLiteral("demo");
            session_.Pswd = QStringLiteral("demo");
        }
        const QString notice = QStringLiteral(
            "1=Программа работает в демо-режиме: сообщения уходят во встроенный учебный сервис "
            "и никому не доставляются");
        notices::List().Insert(0, notice);
        ShowNotice(0);
    }

    // What the window shows of the session so far.
    settings_->RzCheckBox2()->setChecked(session_.Set1);
    RzCheckBox2Click();
    settings_->RzCheckBox3()->setChecked(session_.Set2);
    RzCheckBox3Click();
    settings_->RzTabSheet1Show();
    balance_->setText(session_.Balance + QStringLiteral(" СМС"));
    if (session_.ActiveSMSC)
        serviceLabel_->setText(QStringLiteral("Сервис отправки: ") + session_.ActiveSMSC->Name +
                               u'\n' + session_.ActiveSMSC->Site);
    else
        serviceLabel_->setText(QStringLiteral("Сервис отправки: Vestrel\n") +
                               QString::fromUtf16(notices::kSite));

    presentation::AddToTreeView(session_, contacts_->RzTreeView2(), 1);
    presentation::AddToTreeView(session_, mailings_->RzTreeView3(), 2);

    timers_[4]->start();
    RzLabel17Click(sectionLabels_.first());
    qInfo("vestrel: main window ready");
    emit firstActivationFinished();

    if (TForm4::ShouldShow()) {
        TForm4 welcome(this);
        connect(&welcome, &TForm4::linkClicked, this,
                [](const QString& url) { app::OpenExternal(url); });
        welcome.exec();
    }
}

int TForm1::SaveLikeClosing() {
    settings_->StorePrgPswd();
    ui::ProgressPanel* panel =
        ui::CreateProgressPanel(session_, this, QStringLiteral("Сохранение данных ..."));
    const int result = saver_->SaveNow();
    ui::FreeProgressPanel(session_, panel);
    return result;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        timers_[10]->stop();
        timers_[4]->stop();
        SaveLikeClosing();
        tray_->hide();
    }
    event->accept();
    emit closed();
}

void TForm1::StartPeriodicSave() { saver_->StartPeriodicSave(); }

// ---------------------------------------------------------------- message box

int TForm1::MMessageBox(int T, int BT, const QString& Txt) {
    return ui::MessageBox::Show(this, Txt, T, BT);
}

// ---------------------------------------------------------------- navigation

void TForm1::RzLabel17Click(QWidget* sender) {
    for (int i = 0; i < iconNames_.Count(); ++i) {
        if (QLabel* icon = findChild<QLabel*>(iconNames_.ValueFromIndex(i)))
            icon->setPixmap(pictures::ImageList1(2 * i + 1));
    }
    const QString name = sender ? sender->objectName() : QString();
    bool ok = false;
    const int top = positions_.Value(name).toInt(&ok);
    if (ok) highlight_->move(highlight_->x(), top - 5);
    const int index = iconNames_.IndexOfName(name);
    if (index < 0) return;
    if (QLabel* icon = findChild<QLabel*>(iconNames_.ValueFromIndex(index)))
        icon->setPixmap(pictures::ImageList1(2 * index));
    for (QLabel* label : sectionLabels_)
        SetTextColour(label, label == sender ? QColor(0xFF, 0xD8, 0x40) : QColor(Qt::white));
    pages_->setCurrentIndex(index);
}

void TForm1::OpenSection(int index) {
    if (index >= 0 && index < sectionLabels_.size())
        RzLabel17Click(sectionLabels_[index]);
    else if (index >= 0 && index < pages_->count())
        pages_->setCurrentIndex(index);
}

void TForm1::LabelClick(const QString& text) {
    ui::TreeView* tree = contacts_->RzTreeView2();
    for (int i = 0; i < tree->Count(); ++i) {
        ui::TreeNode* node = tree->Item(i);
        if (node->Text() != text) continue;
        tree->SetSelected(node);
        tree->Click();
    }
}

int TForm1::CurrentSection() const { return pages_->currentIndex(); }

void TForm1::N15Click() { RzLabel17Click(findChild<QLabel*>(QStringLiteral("RzLabel19"))); }
void TForm1::N16Click() { RzLabel17Click(findChild<QLabel*>(QStringLiteral("RzLabel20"))); }
void TForm1::Image20Click() { RzLabel17Click(findChild<QLabel*>(QStringLiteral("RzLabel38"))); }
void TForm1::N22Click() { close(); }

void TForm1::Image1Click() {
    app::OpenExternal(QStringLiteral("https://") + QString::fromUtf16(notices::kSite));
}

void TForm1::RzLabel45Click() {
    const QString site =
        session_.ActiveSMSC ? session_.ActiveSMSC->Site : QString::fromUtf16(notices::kSite);
    if (!site.isEmpty()) app::OpenExternal(site);
}

// ---------------------------------------------------------------- options and notices

void TForm1::RzCheckBox2Click() { session_.Set1 = settings_->RzCheckBox2()->isChecked(); }

void TForm1::RzCheckBox3Click() {
    const bool hide = settings_->RzCheckBox3()->isChecked();
    session_.Set2 = hide;
    const ui::SectionPage* withHeaders[] = {mailings_, contacts_, reports_,
                                            settings_, support_,  invoices_};
    for (const ui::SectionPage* page : withHeaders) {
        page->HeaderPanel()->setVisible(!hide);
        page->HeaderBevel()->setVisible(!hide);
    }
}

void TForm1::Timer4Timer() {
    const LineList& list = notices::List();
    if (list.IsEmpty()) return;
    infoLineTag_ = infoLineTag_ + 1 >= list.Count() ? 0 : infoLineTag_ + 1;
    infoLine_->clear();
    const int index = infoLineTag_;
    QTimer::singleShot(kNoticeBlankMs, this, [this, index] { ShowNotice(index); });
}

void TForm1::ShowNotice(int index) {
    const LineList& list = notices::List();
    if (index < 0 || index >= list.Count()) return;
    const QString code = list.Name(index);
    infoLine_->setText(list.ValueFromIndex(index));
    if (code == QLatin1String("0"))
        SetTextColour(infoLine_, kRed);
    else if (code == QLatin1String("1"))
        SetTextColour(infoLine_, kNavy);
    else if (code == QLatin1String("2"))
        SetTextColour(infoLine_, kOrange);
}

// ---------------------------------------------------------------- events

bool TForm1::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        statusPane_->setText(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::ToolTip && session_.Set1) return true;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return QMainWindow::eventFilter(watched, e);
    const QString name = widget->objectName();
    if (e->type() == QEvent::MouseButtonRelease) {
        if (sectionIcons_.contains(name) || name.startsWith(QLatin1String("RzLabel")) ||
            name.startsWith(QLatin1String("Image"))) {
            for (QLabel* label : sectionLabels_) {
                if (label == widget || sectionIcons_.value(label->objectName()) == widget) {
                    RzLabel17Click(label);
                    return true;
                }
            }
            if (name == QLatin1String("RzLabel15")) RzLabel17Click(sectionLabels_.first());
            if (name == QLatin1String("Image20")) Image20Click();
            if (name == QLatin1String("Image1")) Image1Click();
            if (name == QLatin1String("RzLabel45")) RzLabel45Click();
        }
    } else if (name == QLatin1String("RzLabel73") &&
               (e->type() == QEvent::Enter || e->type() == QEvent::Leave)) {
        // Hover colours of the batch label: yellow on navy, white on the panel colour.
        const bool in = e->type() == QEvent::Enter;
        QPalette pal = widget->palette();
        pal.setColor(QPalette::WindowText, in ? QColor(0xFF, 0xFF, 0x00) : QColor(Qt::white));
        pal.setColor(QPalette::Window, in ? kNavy : kHeaderColour);
        widget->setPalette(pal);
    }
    return QMainWindow::eventFilter(watched, e);
}
