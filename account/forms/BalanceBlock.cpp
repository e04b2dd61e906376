/*
 * Shows the account balance in a small panel with a refresh image and a top-up image. A click on
 * refresh starts a check through check_, whose ticks rotate the refresh image. Its outcome goes
 * through Arrived to Succeeded or Failed, which write it into the session, colour the value and
 * report it through the shell's events. The info line and connection labels belong to the window
 * and come through SetWindowParts; until then, the methods that use them skip them.
 */
#include "account/forms/BalanceBlock.h"

#include <QGridLayout>
#include <QTransform>

#include "account/CredentialChange.h"
#include "messaging/gateways/Gateway.h"
#include "model/DateTime.h"
#include "model/Notices.h"
#include "model/TSession.h"
#include "ui/Clickable.h"
#include "ui/DelphiColor.h"
#include "ui/IconList.h"

namespace {

// The colour is in 0x00BBGGRR order, so 0xFF in the low byte is red.
constexpr int kRed = 0x000000FF;

const QString kChecking = QStringLiteral("Проверка баланса ...");

// "$00BBGGRR" as the account answers write colours.
int ParseColour(const QString& text) {
    bool ok = false;
    // For example, "$000000FF" gives 255. Text that is not hexadecimal, or does not fit an int,
    // gives ui::kColorNone.
    const int value = QString(text).remove(u'$').toInt(&ok, 16);
    return ok ? value : ui::kColorNone;
}

void SetTextColour(QWidget* w, int bgr) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, ui::FromTColor(bgr));
    w->setPalette(pal);
}

}  // namespace

BalanceBlock::BalanceBlock(TSession& session, ui::Shell& shell, QWidget* parent)
    : QFrame(parent),
      session_(session),
      shell_(shell),
      timer8_(new QTimer(this)),
      check_(this, session, &shell, timer8_) {
    setObjectName(QStringLiteral("RzPanel5"));
    setToolTip(QStringLiteral("Ваш баланс"));
    setStatusTip(toolTip());
    setAccessibleName(toolTip());
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 0, 0, 0);
    grid->setVerticalSpacing(2);

    auto* title = new QLabel(QStringLiteral("Ваш баланс"), this);
    title->setObjectName(QStringLiteral("RzPanel15"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    QPalette onHeader = title->palette();
    onHeader.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(onHeader);

    value_ = new QLabel(this);
    value_->setObjectName(QStringLiteral("RzPanel36"));
    value_->setAlignment(Qt::AlignCenter);
    value_->setAutoFillBackground(true);
    value_->setMinimumWidth(120);
    value_->setFrameShape(QFrame::StyledPanel);
    QPalette white = value_->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    value_->setPalette(white);
    valuePalette_ = white;
    QFont big = bold;
    big.setPointSizeF(big.pointSizeF() * 1.2);
    value_->setFont(big);

    refresh_ = new QLabel(this);
    refresh_->setObjectName(QStringLiteral("Image19"));
    refresh_->setToolTip(QStringLiteral("Обновить баланс"));
    refresh_->setStatusTip(refresh_->toolTip());
    refresh_->setAccessibleName(refresh_->toolTip());
    refresh_->setCursor(Qt::PointingHandCursor);
    topUp_ = new QLabel(this);
    topUp_->setObjectName(QStringLiteral("Image20"));
    topUp_->setToolTip(QStringLiteral("Пополнить баланс"));
    topUp_->setStatusTip(topUp_->toolTip());
    topUp_->setAccessibleName(topUp_->toolTip());
    topUp_->setCursor(Qt::PointingHandCursor);
    ui::OnClick(refresh_, [this] { Image19Click(); });
    ui::OnClick(topUp_, [this] { Image20Click(); });

    grid->addWidget(title, 0, 0);
    grid->addWidget(value_, 1, 0);
    grid->addWidget(refresh_, 1, 1);
    grid->addWidget(topUp_, 1, 2);

    timer8_->setObjectName(QStringLiteral("Timer8"));
    // The previous centre's balance is not this one's: "--" in the value's own colour until
    // the new centre's check answers.
    connect(&shell_.Events(), &ui::ShellEvents::centreChanged, this, [this] {
        value_->setPalette(valuePalette_);
        value_->setText(QStringLiteral("--"));
    });
}

void BalanceBlock::SetWindowParts(QLabel* infoLine, QLabel* connectionText,
                                  QLabel* connectionGlyph) {
    infoLine_ = infoLine;
    connectionText_ = connectionText;
    connectionGlyph_ = connectionGlyph;
}

void BalanceBlock::Image19Click() {
    const QString missing = session_.CheckDlls();
    // Missing DLLs are reported, but the check still goes on.
    if (!missing.isEmpty()) shell_.MMessageBox(2, 0, missing);
    if (account::EnsureActiveCentre(session_))
        emit shell_.Events().accountDataChanged();  // the window names the active centre
    // One check at a time, also while a check that gave up still waits for its worker.
    if (Checking()) return;

    account::BalanceJob job = account::TakeBalanceJob(session_, GetInstallationId());
    job.post = &service::PostCall;
    job.serviceBase = service::ServiceBaseUrl();
    // A check function given in work_ replaces the real one. Otherwise RunBalanceCheck runs with
    // the time taken at the click.
    Check check = work_;
    if (!check) {
        const TDateTime now = datetime::Now();
        check = [now](const account::BalanceJob& j) { return account::RunBalanceCheck(j, now); };
    }

    frame_ = 0;
    ui::Watch watch;
    watch.caption = kChecking;
    watch.status = kChecking;
    watch.panelAtOnce = true;
    watch.giveUpTicks = giveUpTicks_;
    check_.Start(
        watch, std::move(job), [check](account::BalanceJob j) { return check(j); },
        {.done = [this](account::BalanceOutcome o) { Arrived(o); },
         .tick =
             [this](int) {
                 // The frames run 1, 2, 3, 1, ... over the three turned pictures; frame 0, the
                 // still picture, comes back in Arrived and GaveUp.
                 frame_ = frame_ % 3 + 1;
                 ShowFrame(frame_);
             },
         .gaveUp = [this] { GaveUp(); },
         // A gateway centre without login or password: nothing was asked of it, so there is
         // no outcome to wait for; the ticket states are kept and the watch gives up in time.
         .isOutcome = [](const account::BalanceOutcome& o) { return o.flag != 0; },
         .partial =
             [this](account::BalanceOutcome o) {
                 account::ApplyBalanceOutcome(session_, notices::List(), o);
                 // The partial outcome is written into the session, but no balance is shown, since
                 // none was asked for.
                 value_->setText(QStringLiteral("--"));
             }});
}

void BalanceBlock::Arrived(const account::BalanceOutcome& outcome) {
    ShowFrame(0);
    // Any flag other than kCheckDone, including kNoMarker, counts as a failure.
    if (outcome.flag == account::kCheckDone)
        Succeeded(outcome);
    else
        Failed(outcome);
}

// The check gave up: a result that comes later is dropped, so the session keeps its account
// data.
void BalanceBlock::GaveUp() {
    ShowFrame(0);
    shell_.MMessageBox(2, 0, QStringLiteral("0=Извините, произошла ошибка"));
}

void BalanceBlock::Succeeded(const account::BalanceOutcome& outcome) {
    account::ApplyBalanceOutcome(session_, notices::List(), outcome);
    shell_.SetStatusText(QStringLiteral("Баланс обновлен"));
    ShowConnection(true);
    const account::BalanceNotice notice = account::BalanceNoticeFor(session_.Balance);
    // The notice's colour applies to the info line and to the balance value alike.
    if (notice.kind != account::BalanceNotice::None) {
        const int colour = ParseColour(notice.colour);
        ShowNotice(notice.text, colour);
        SetTextColour(value_, colour);
    }
    ShowBalance();
    emit shell_.Events().signaturesChanged();
    emit shell_.Events().accountChecked(true);
    emit shell_.Events().accountDataChanged();
}

void BalanceBlock::Failed(const account::BalanceOutcome& outcome) {
    account::ApplyBalanceOutcome(session_, notices::List(), outcome);
    ShowConnection(false);
    // kNoMarker points at the SMS centre; any other failure points at the internet connection.
    if (outcome.flag == account::kNoMarker) {
        ShowNotice(QStringLiteral("Произошла ошибка при подключении к СМС-центру. Обратитесь за "
                                  "разъяснениями в службу поддержки. Спасибо!"),
                   kRed);
        shell_.SetStatusText(QStringLiteral("Ошибка при подключении к СМС-центру"));
    } else {
        ShowNotice(QStringLiteral("Произошла ошибка при обновлении баланса. Рекомендуем проверить "
                                  "соединение с Интернет"),
                   kRed);
        shell_.SetStatusText(QStringLiteral("Ошибка при обновлении баланса"));
    }
    SetTextColour(value_, kRed);
    value_->setText(QStringLiteral("--"));
    emit shell_.Events().accountChecked(false);
    emit shell_.Events().accountDataChanged();
}

void BalanceBlock::Image20Click() { shell_.OpenSection(ui::kInvoices); }

void BalanceBlock::ShowBalance() {
    // Centre 0 stands for "no active centre".
    const int centre = session_.ActiveSMSC ? session_.ActiveSMSC->ID : 0;
    value_->setText(account::BalanceText(session_.Balance, centre));
}

void BalanceBlock::ShowNotice(const QString& text, int colour) {
    if (!infoLine_) return;
    infoLine_->setText(text);
    SetTextColour(infoLine_, colour);
}

void BalanceBlock::ShowConnection(bool connected) {
    if (connectionText_)
        connectionText_->setText(connected ? QStringLiteral("Есть соединение")
                                           : QStringLiteral("Соединения нет"));
    if (connectionGlyph_)
        connectionGlyph_->setPixmap(ui::IconList::Shared().Pixmap(
            connected ? ui::icons::Connected : ui::icons::Disconnected));
}

void BalanceBlock::ShowFrame(int n) {
    // The frames are built once, the first time they are needed, from whatever picture refresh_
    // holds then: index 0 is the still picture and 1 to 3 are it turned by 90, 180 and 270
    // degrees. With no picture yet, nothing changes.
    if (frames_.isEmpty()) {
        // ImageList3: the picture Image19 was given and three turns of it.
        const QPixmap still = refresh_->pixmap();
        if (still.isNull()) return;
        frames_ << still;
        for (int turn = 1; turn <= 3; ++turn)
            frames_ << still.transformed(QTransform().rotate(90.0 * turn),
                                         Qt::SmoothTransformation);
    }
    // An index outside 0 to 3 shows the still picture.
    refresh_->setPixmap(frames_.value(n, frames_.first()));
}
