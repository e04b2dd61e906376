#include "account/forms/SupportPage.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/Notices.h"
#include "model/TSession.h"
#include "ui/Clickable.h"
#include "ui/Desktop.h"

SupportPage::SupportPage(TSession& session, ui::Shell& shell, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet4"), QStringLiteral("RzPanel39"),
                      QStringLiteral("Bevel9"), QStringLiteral("Справка и техническая поддержка"),
                      QStringLiteral("Сведения о программе, пользовательское соглашение и запросы "
                                     "службе технической поддержки"),
                      parent),
      session_(session),
      shell_(shell) {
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
    requestButton_->setEnabled(false);  // support requests are not part of this build yet
    updateButton_ = new QPushButton(QStringLiteral("Обновить до версии"), about);
    updateButton_->setObjectName(QStringLiteral("RzButton39"));
    updateButton_->setEnabled(false);  // enabled by the update check when a version is offered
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
    auto* none = new QLabel(QStringLiteral("Запросов не зарегистрированно"), requests);
    none->setObjectName(QStringLiteral("RzLabel61"));
    none->setStyleSheet(QStringLiteral("color: #7A7A7A;"));
    requestsLayout->addWidget(none);
    requestsLayout->addStretch(1);
    Body()->addWidget(requests, 2);
}

void SupportPage::Image25Click() {
    ui::OpenExternal(QStringLiteral("https://") + QString::fromUtf16(notices::kSite));
}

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
