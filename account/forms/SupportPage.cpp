/*
 * Builds the support section page and keeps its request list and update button in step with the
 * session and the vendor service. The constructor lays out three parts: the about box with the
 * request and update buttons, the read-only agreement, and the request list with a scroll box
 * showing the selected request. ShowTickets rebuilds the list at construction, on every
 * accountDataChanged signal and after the request dialog closes. It selects the first row and
 * calls RzListView6Click, which puts that request's texts in the scroll box. The event filter on
 * the shell's window starts CheckForUpdate once. Its answer goes through ApplyUpdateAnswer to the
 * update button, whose click runs the updater named by UpdaterPath.
 */
#include "account/forms/SupportPage.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProcess>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "account/AccountAnswers.h"
#include "account/SupportRequests.h"
#include "account/forms/ButtonHover.h"
#include "account/forms/TATicketForm.h"
#include "messaging/VendorRequests.h"
#include "model/Notices.h"
#include "model/ProgramFolder.h"
#include "model/TSession.h"
#include "ui/Clickable.h"
#include "ui/Desktop.h"
#include "ui/ReportList.h"

SupportPage::SupportPage(TSession& session, ui::Shell& shell, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet4"), QStringLiteral("RzPanel39"),
                      QStringLiteral("Bevel9"), QStringLiteral("Справка и техническая поддержка"),
                      QStringLiteral("Сведения о программе, пользовательское соглашение и запросы "
                                     "службе технической поддержки"),
                      parent),
      session_(session),
      shell_(shell) {
    // The about box takes stretch 3 and the licence box stretch 2 of this row; below, the row
    // itself gets 3 parts of the body height and the request group 2.
    auto* top = new QHBoxLayout;

    auto* about = new QGroupBox(QStringLiteral(" О программе: "), this);
    about->setObjectName(QStringLiteral("RzGroupBox10"));
    auto* aboutLayout = new QHBoxLayout(about);
    logo_ = new QLabel(about);
    logo_->setObjectName(QStringLiteral("Image25"));
    logo_->setAccessibleName(QStringLiteral("Сайт программы Vestrel"));
    logo_->setCursor(Qt::PointingHandCursor);
    logo_->setFixedSize(64, 64);
    ui::OnClick(logo_, [this] { Image25Click(); });
    aboutLayout->addWidget(logo_, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    auto* name = new QLabel(QStringLiteral("Vestrel v.") + session.Ver, about);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    name->setFont(bold);
    text->addWidget(name);
    text->addWidget(
        new QLabel(QStringLiteral("Программа для отправки СМС и создания СМС рассылок"), about));
    auto* maker = new QLabel(QStringLiteral("Разработчик: коллектив Vestrel, ") +
                                 QString::fromUtf16(notices::kSite) + QStringLiteral(", ") +
                                 QString::fromUtf16(notices::kSupportEmail),
                             about);
    maker->setObjectName(QStringLiteral("RzLabel60"));
    maker->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->addWidget(maker);
    requestButton_ =
        new QPushButton(QStringLiteral("Отправить запрос службе технической поддержки"), about);
    requestButton_->setObjectName(QStringLiteral("RzButton25"));
    account::GreenOnHover(requestButton_);
    connect(requestButton_, &QPushButton::clicked, this, [this] { RzButton25Click(); });
    updateButton_ = new QPushButton(QStringLiteral("Обновить до версии"), about);
    updateButton_->setObjectName(QStringLiteral("RzButton39"));
    // Stays disabled if the check never runs or its answer is neither a new version nor the
    // current one, since ApplyUpdateAnswer changes nothing in that case.
    updateButton_->setEnabled(false);  // enabled by the update check when a version is offered
    connect(updateButton_, &QPushButton::clicked, this, [this] { RzButton39Click(); });
    account::GreenOnHover(updateButton_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(requestButton_);
    buttons->addWidget(updateButton_);
    buttons->addStretch(1);
    text->addLayout(buttons);
    text->addStretch(1);
    aboutLayout->addLayout(text, 1);
    top->addWidget(about, 3);

    auto* licence = new QGroupBox(QStringLiteral(" Лицензия: "), this);
    licence->setObjectName(QStringLiteral("RzGroupBox11"));
    auto* licenceLayout = new QVBoxLayout(licence);
    auto* licencePages = new QTabWidget(licence);
    licencePages->setObjectName(QStringLiteral("RzPageControl6"));
    agreement_ = new QPlainTextEdit(licencePages);
    agreement_->setObjectName(QStringLiteral("RzMemo5"));
    agreement_->setAccessibleName(QStringLiteral("Соглашение"));
    agreement_->setReadOnly(true);
    agreement_->setPlainText(AgreementText());
    licencePages->addTab(agreement_, QStringLiteral("Соглашение"));
    licenceLayout->addWidget(licencePages);
    top->addWidget(licence, 2);
    Body()->addLayout(top, 3);

    auto* requests = new QGroupBox(QStringLiteral(" Запросы службе технической поддержки: "), this);
    requests->setObjectName(QStringLiteral("RzGroupBox12"));
    auto* requestsLayout = new QVBoxLayout(requests);
    noTickets_ = new QLabel(QStringLiteral("Запросов не зарегистрированно"), requests);
    noTickets_->setObjectName(QStringLiteral("RzLabel61"));
    noTickets_->setStyleSheet(QStringLiteral("color: #7A7A7A;"));
    requestsLayout->addWidget(noTickets_);
    auto* ticketRow = new QHBoxLayout;
    ticketList_ = new ui::ReportList(requests);
    ticketList_->setObjectName(QStringLiteral("RzListView6"));
    ticketList_->setAccessibleName(QStringLiteral("Запросы службе технической поддержки"));
    ticketList_->AddColumn(QStringLiteral("Дата и время"), 140);
    ticketList_->AddColumn(QStringLiteral("Статус"), 100);
    connect(ticketList_, &ui::ReportList::selectionChange, this, [this] { RzListView6Click(); });
    ticketBox_ = new QScrollArea(requests);
    ticketBox_->setObjectName(QStringLiteral("ScrollBox4"));
    ticketBox_->setAccessibleName(QStringLiteral("Запрос и ответ"));
    ticketBox_->setWidgetResizable(true);
    // An empty placeholder page, so the scroll area holds a widget before any request is shown.
    ticketBox_->setWidget(new QWidget);
    ticketRow->addWidget(ticketList_, 2);
    ticketRow->addWidget(ticketBox_, 3);
    requestsLayout->addLayout(ticketRow, 1);
    Body()->addWidget(requests, 2);
    // The session's request list can change behind this page, so every account data change
    // rebuilds the list rather than patching single rows.
    connect(&shell_.Events(), &ui::ShellEvents::accountDataChanged, this,
            [this] { ShowTickets(); });
    ShowTickets();

    // When the shell has no window yet, no filter is installed and the version check never starts
    // on its own.
    if (QWidget* window = shell_.Window()) window->installEventFilter(this);
}

// Null entries in session_.Tickets are skipped, so the returned count is the number of non-null
// requests, not the size of the session list.
int SupportPage::ShowTickets() {
    auto& items = ticketList_->Items();
    // Clear and the adds are bracketed so the list redraws once after the whole rebuild.
    items.BeginUpdate();
    items.Clear();
    for (const auto& t : session_.Tickets)
        if (t)
            items.Add(datetime::DateTimeToText(t->Date_in), {account::TicketStatusText(t->Status)},
                      account::TicketStatusIcon(t->Status), t.get());
    items.EndUpdate();
    // With no requests, the list and the text box give way to the grey placeholder label.
    const bool any = items.Count() > 0;
    ticketList_->setVisible(any);
    ticketBox_->setVisible(any);
    noTickets_->setVisible(!any);
    if (any) {
        // Selecting row 0 and calling the click handler directly shows the first request every
        // time; this also sets that request's Status_r to 1 on each rebuild.
        ticketList_->SetItemIndex(0);
        RzListView6Click();
        // Focus is taken only when the page is on screen, so a rebuild caused by account data does
        // not take focus from another page.
        if (isVisible()) ticketList_->setFocus();
    } else {
        // Replacing the scroll area's widget drops the texts of a request that no longer exists.
        ticketBox_->setWidget(new QWidget);
    }
    return items.Count();
}

void SupportPage::RzListView6Click() {
    const int row = ticketList_->ItemIndex();
    // No selection (row -1) or a row whose data is not a TTicket leaves the box as it was.
    TTicket* t = row >= 0 ? ticketList_->Items()[row].Data().As<TTicket>() : nullptr;
    if (!t) return;
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(5, 5, 20, 5);
    // Each field is a grey caption over a value; an empty value shows "сведений нет" in grey
    // instead of an empty line.
    auto add = [&](const QString& caption, const QString& text) {
        auto* c = new QLabel(caption, box);
        c->setStyleSheet(QStringLiteral("color: #696969;"));
        auto* v = new QLabel(text.isEmpty() ? QStringLiteral("сведений нет") : text, box);
        // Plain text format keeps markup in a request or answer from being read as rich text.
        v->setTextFormat(Qt::PlainText);
        v->setWordWrap(true);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        v->setContentsMargins(5, 0, 0, 0);
        v->setStyleSheet(text.isEmpty() ? QStringLiteral("color: #7A7A7A;")
                                        : QStringLiteral("color: #000000;"));
        v->setAccessibleDescription(caption.trimmed());
        layout->addWidget(c);
        layout->addWidget(v);
    };
    add(QStringLiteral("Текст запроса: "), t->Text_in);
    add(QStringLiteral("Ответ на запрос: "), t->Text_out);
    layout->addStretch(1);
    // Each selection builds a new page; setWidget replaces the one shown before.
    ticketBox_->setWidget(box);
    // The request counts as read only once its texts have been put into the box.
    t->Status_r = 1;
}

void SupportPage::RzButton25Click() {
    // The dialog is modal over the shell's window; the list is rebuilt afterwards whatever the
    // dialog's outcome, because a sent request may have been added to the session.
    TATicketForm form(session_, shell_, shell_.Window());
    form.exec();
    ShowTickets();
}

bool SupportPage::eventFilter(QObject* watched, QEvent* event) {
    // updateAsked_ is set before the check starts, so even a check that returns false (no service
    // base URL) is not tried again on a later show.
    if (!updateAsked_ && event->type() == QEvent::Show && watched == shell_.Window()) {
        updateAsked_ = true;
        CheckForUpdate();
    }
    // The event is always passed on, so the window's own handling of Show is unaffected.
    return ui::SectionPage::eventFilter(watched, event);
}

void SupportPage::Image25Click() {
    // The logo opens the site named by notices::kSite over https in the system's handler.
    ui::OpenExternal(QStringLiteral("https://") + QString::fromUtf16(notices::kSite));
}

// Fixed text, shown read-only on the "Соглашение" page.
QString SupportPage::AgreementText() {
    return QStringLiteral(
        "ПОЛЬЗОВАТЕЛЬСКОЕ СОГЛАШЕНИЕ\n\n"
        "1. Настоящее соглашение заключается между разработчиками программы Vestrel "
        "(далее — Разработчик) и лицом, установившим программу (далее — Пользователь).\n\n"
        "2. Разработчик предоставляет Пользователю право устанавливать программу на любое "
        "число компьютеров и пользоваться ею для отправки СМС и e-mail сообщений.\n\n"
        "3. Пользователь обязуется отправлять сообщения только тем адресатам, которые дали "
        "согласие на их получение, и соблюдать законодательство о рекламе и о персональных "
        "данных.\n\n"
        "4. Контакты, шаблоны и настройки хранятся на компьютере Пользователя в папке "
        "программы. Разработчик получает только данные, необходимые для отправки сообщений, "
        "проверки баланса и обработки запросов службе технической поддержки, а также "
        "резервные копии контактов, которые Пользователь сохраняет в «облако» по своей "
        "инициативе.\n\n"
        "5. Стоимость отправки сообщений определяется тарифом сервиса отправки. Оплата "
        "производится по счетам, которые Пользователь заказывает в разделе «Счета».\n\n"
        "6. Программа предоставляется «как есть». Разработчик не отвечает за задержку или "
        "недоставку сообщений по вине операторов связи и за ущерб от неправильного "
        "использования программы.\n\n"
        "7. Начиная пользоваться программой, Пользователь принимает условия настоящего "
        "соглашения.");
}

bool SupportPage::CheckForUpdate() {
    const QString base = service::ServiceBaseUrl();
    // An empty base URL means no service to ask; a check already in flight is not doubled.
    if (base.isEmpty() || updateCheck_.Running()) return false;
    const service::VendorCredentials vendor = service::VendorCredentials::Of(session_);
    // The request carries the vendor credentials and the running version session_.Ver, so the
    // service can compare it with its last one.
    service::CallJob job{
        service::ServiceCall::Vendor(base, service::script::kLastVersion, vendor,
                                     account::BuildLastVersionRequest(vendor, session_.Ver),
                                     session_.GetProxyAsString()),
        post_};
    // In the background: no panel, no status text, no outcome code.
    return updateCheck_.Start(ui::Watch{}, std::move(job),
                              [](service::CallJob j) { return j.Run().text; },
                              {.done = [this](QString answer) { ApplyUpdateAnswer(answer); }});
}

void SupportPage::ApplyUpdateAnswer(const QString& answer) {
    const account::UpdateOffer offer = account::ParseUpdateAnswer(answer);
    // A new version is stored in offered_ for the confirmation question, and a notice is put first
    // in the notices list.
    if (offer.kind == account::UpdateOffer::NewVersion) {
        offered_ = offer.version;
        updateButton_->setEnabled(true);
        updateButton_->setText(QStringLiteral("Обновить программу до версии ") + offer.version);
        notices::List().Insert(0, QStringLiteral("0=Доступна новая версия программы ") +
                                      offer.version +
                                      QStringLiteral(", обновление доступно в разделе Настройки"));
    } else if (offer.kind == account::UpdateOffer::Current) {
        // An up-to-date answer records the program's own version as offered and disables the
        // button with a note that no update is needed.
        offered_ = session_.Ver;
        updateButton_->setEnabled(false);
        updateButton_->setText(QStringLiteral("Обновление программы не требуется"));
    }
}

QString SupportPage::UpdaterPath() {
    return paths::ProgramFolder() + QStringLiteral("/vestrel_uc.exe");
}

void SupportPage::RzButton39Click() {
    // Only answer 0 from the question goes on to start the updater.
    const int answer = shell_.MMessageBox(
        1, 1,
        QStringLiteral("0=Доступна новая версия программы: ") + offered_ +
            QStringLiteral("\n$000E9A0E=Произвести обновление?\n0=(контакты и настройки не будут "
                           "изменены)\n0=Если модуль обновления не запуститься, то Вы можете "
                           "самостоятельно скачать обновление программы с нашего сайта"));
    if (answer != 0) return;
    // The updater is started detached, with the program folder as its working directory, so it
    // outlives this process; the shell's window is closed only after a successful start.
    if (QProcess::startDetached(UpdaterPath(), {}, paths::ProgramFolder())) {
        qInfo("vestrel: updater started");
        if (QWidget* window = shell_.Window()) window->close();
        return;
    }
    // When the updater cannot be started, the program keeps running and the message points the
    // user to the site.
    shell_.MMessageBox(2, 0,
                       QStringLiteral("255=Извините, модуль обновления не обнаружен, но Вы можете "
                                      "самостоятельно скачать обновление программы с нашего "
                                      "сайта"));
}
