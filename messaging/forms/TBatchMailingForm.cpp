#include "messaging/forms/TBatchMailingForm.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSet>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "messaging/Segments.h"
#include "messaging/SendTexts.h"
#include "model/Blacklist.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/DelphiColor.h"
#include "ui/Desktop.h"
#include "ui/Hint.h"
#include "ui/ProgressPanel.h"

namespace {

constexpr int kGreen = 0x008000;
constexpr int kRed = 0x0000FF;

const QString kQuestion = QStringLiteral("0=Выполнить отправку сообщений?");
const QString kDone = QStringLiteral(
    "$0=Отправка сообщений выполнена.\n0=Подробнее об отправке в разделе \"Отчеты\"");

}  // namespace

TBatchMailingForm::TBatchMailingForm(TSession& session, ui::Shell& shell,
                                     QList<messaging::BatchPair> pairs, QWidget* parent)
    : QDialog(parent), session_(session), shell_(shell), pairs_(std::move(pairs)) {
    setObjectName(QStringLiteral("BatchMailingForm"));
    setModal(true);
    const QString caption =
        QStringLiteral(" ") + ui::ApplicationTitle() + QStringLiteral(" :: Пакетная рассылка");
    setWindowTitle(caption);
    setAccessibleName(caption);
    auto* layout = new QVBoxLayout(this);

    list_ = new ui::ReportList(this);
    list_->setObjectName(QStringLiteral("RzListView4"));
    list_->setAccessibleName(QStringLiteral("Сообщения пакетной рассылки"));
    list_->AddColumn(QStringLiteral("Адресат"), 130);
    list_->AddColumn(QStringLiteral("Текст сообщения"), 450);
    list_->SetCheckBoxes(true);
    layout->addWidget(list_, 1);

    auto* row = new QHBoxLayout;
    auto* signCaption = new QLabel(QStringLiteral("Подпись отправителя:"), this);
    signCaption->setObjectName(QStringLiteral("SignCaption"));
    sign_ = new QComboBox(this);
    sign_->setObjectName(QStringLiteral("RzComboBox1"));
    sign_->setAccessibleName(QStringLiteral("Подпись отправителя"));
    sign_->setEditable(true);
    sign_->setInsertPolicy(QComboBox::NoInsert);
    sign_->setMinimumWidth(180);
    sign_->lineEdit()->setAccessibleName(QStringLiteral("Подпись отправителя"));
    signCaption->setBuddy(sign_);
    stats_ = new QLabel(this);
    stats_->setObjectName(QStringLiteral("RzPanel4"));
    row->addWidget(signCaption);
    row->addWidget(sign_);
    row->addStretch(1);
    row->addWidget(stats_);
    layout->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    send_ = new QPushButton(this);
    send_->setObjectName(QStringLiteral("RzButton1"));
    send_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancel_->setObjectName(QStringLiteral("RzButton2"));
    cancel_->setAutoDefault(false);
    ui::SetHint(cancel_, QStringLiteral("Отменить операцию и вернуться к главному экрану"));
    buttons->addWidget(send_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    // One checked row per pair; the total is every checked row's segments. A blacklisted
    // number starts unchecked: a number once put on the blacklist receives no message, also
    // from a file.
    const QSet<QString> blacklisted = blacklist::BlacklistedPhones(session_);
    segments_.reserve(static_cast<std::size_t>(pairs_.size()));
    auto& items = list_->Items();
    items.BeginUpdate();
    for (const messaging::BatchPair& p : pairs_) {
        const bool send = !blacklisted.contains(p.phone);
        items.Add(p.phone, {p.text}).SetChecked(send);
        segments_.push_back(messaging::CalculateMesLength2(p.text));
        if (send) total_ += segments_.back();
    }
    items.EndUpdate();
    ShowTotal();

    // The vendor account's signatures, the first one chosen; they and the balance follow the
    // account checks that run while the window is open.
    FillSignatures();
    connect(&shell_.Events(), &ui::ShellEvents::accountDataChanged, this, [this] {
        if (op_.Running()) return;
        FillSignatures();
    });
    connect(&shell_.Events(), &ui::ShellEvents::signaturesChanged, this, [this] {
        if (op_.Running()) return;
        FillSignatures();
    });

    connect(list_, &ui::ReportList::checkStateChange, this,
            [this](int r, bool on) { RzListView4CheckStateChange(r, on); });
    // A signature is taken when it is chosen or its typing ends (and before a send); the
    // colour and the send rule follow every keystroke.
    connect(sign_, &QComboBox::activated, this, [this] { RzComboBox1Change(); });
    connect(sign_->lineEdit(), &QLineEdit::editingFinished, this, [this] { RzComboBox1Change(); });
    connect(sign_, &QComboBox::editTextChanged, this, [this] {
        ColourSignBox(!sign_->currentText().isEmpty());
        ApplySendRule();
    });
    connect(send_, &QPushButton::clicked, this, [this] { RzButton1Click(); });
    connect(cancel_, &QPushButton::clicked, this, &TBatchMailingForm::reject);
    resize(700, 500);
}

int TBatchMailingForm::Open(TSession& session, ui::Shell& shell, QList<messaging::BatchPair> pairs,
                            QWidget* parent) {
    TBatchMailingForm f(session, shell, std::move(pairs), parent);
    return f.exec();
}

void TBatchMailingForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    move(pos() + QPoint(0, 50));  // below the import window it comes from
}

ui::ProgressPanel* TBatchMailingForm::CreateProgressPanel(const QString& caption) {
    return ui::CreateProgressPanel(session_, this, caption);
}

void TBatchMailingForm::FreeProgressPanel(ui::ProgressPanel* panel) {
    ui::FreeProgressPanel(session_, panel);
}

void TBatchMailingForm::RzListView4CheckStateChange(int row, bool checked) {
    if (row < 0 || row >= static_cast<int>(segments_.size())) return;
    const int n = segments_[static_cast<std::size_t>(row)];
    total_ += checked ? n : -n;
    ShowTotal();
}

void TBatchMailingForm::ShowTotal() {
    const QString total = QString::number(total_);
    stats_->setText(total + QStringLiteral(" СМС"));
    send_->setText(QStringLiteral("Отправить сообщения (") + total + QStringLiteral(")"));
    ApplySendRule();
}

bool TBatchMailingForm::GatewayActive() const {
    return session_.ActiveSMSC && service::IsGatewayCentre(session_.ActiveSMSC->ID);
}

const LineList& TBatchMailingForm::Signatures() const {
    // The batch goes to the vendor service on the vendor account, whichever centre is active:
    // while a gateway is, the session's signatures are that gateway's.
    if (!GatewayActive()) return session_.Signs;
    const int vendor = session_.IndexOfSMSc(0);
    static const LineList kNone;
    return vendor >= 0 ? session_.SMSCs[static_cast<std::size_t>(vendor)]->Signs : kNone;
}

void TBatchMailingForm::FillSignatures() {
    const QString chosen = sign_->currentText();
    {
        const QSignalBlocker block(sign_);
        sign_->clear();
        sign_->addItems(Signatures().Lines());
        const int kept = sign_->findText(chosen);
        if (kept >= 0) sign_->setCurrentIndex(kept);
    }
    RzComboBox1Change();
}

void TBatchMailingForm::RzComboBox1Change() {
    const LineList& signs = Signatures();
    if (signs.IndexOf(sign_->currentText()) < 0) {
        const QSignalBlocker block(sign_);
        if (signs.IsEmpty()) {
            sign_->setEditText(QString());
        } else {
            sign_->setCurrentIndex(0);
            sign_->setEditText(signs[0]);
        }
    }
    ColourSignBox(!sign_->currentText().isEmpty());
    ApplySendRule();
}

void TBatchMailingForm::ColourSignBox(bool filled) {
    if (signFilled_ == int(filled)) return;
    signFilled_ = int(filled);
    sign_->setStyleSheet(QStringLiteral("QComboBox { color: %1; border: 1px solid %1; }")
                             .arg(ui::FromTColor(filled ? kGreen : kRed).name()));
}

void TBatchMailingForm::ApplySendRule() {
    if (!GatewayActive()) {
        send_->setEnabled(messaging::CanSendBatch(total_, sign_->currentText(), session_.Balance));
        return;
    }
    // The session's balance is the gateway's: the vendor service checks its own account's
    // balance and refuses a batch it does not cover; a vendor account without a login
    // cannot send at all.
    send_->setEnabled(total_ > 0 && !text::Trim(sign_->currentText()).isEmpty() &&
                      !service::VendorCredentials::Of(session_).Login().isEmpty());
}

QList<messaging::BatchPair> TBatchMailingForm::CheckedPairs() {
    QList<messaging::BatchPair> out;
    for (int i = 0; i < list_->Items().Count(); ++i)
        if (list_->Items()[i].Checked()) out.append(pairs_[i]);
    return out;
}

void TBatchMailingForm::RzButton1Click() {
    if (op_.Running()) return;
    RzComboBox1Change();  // a signature still being typed gives way as well
    if (!send_->isEnabled()) return;
    if (shell_.MMessageBox(1, 1, kQuestion) != 0) return;
    // The vendor service's own account, whichever centre is active.
    const auto vendor = service::VendorCredentials::Of(session_);
    service::CallJob job{
        service::ServiceCall::Vendor(
            service::ServiceBaseUrl(), service::script::kSendBatch, vendor,
            messaging::BuildBatchRequest(vendor.Login(), vendor.Passwd(), sign_->currentText(),
                                         total_, CheckedPairs()),
            session_.GetProxyAsString()),
        post_};
    ui::Watch watch;
    watch.caption = QString::fromUtf16(messaging::kPreparingCaption);
    watch.panelHost = this;
    watch.status = watch.caption;
    watch.guard = true;  // a send: never beside another send, poll or delete
    watch.pendingCnt = -1;
    setEnabled(false);  // at once, not at the first tick: nothing may change or close it now
    const bool started = op_.Start(
        watch, std::move(job),
        [](const service::CallJob& j) {
            try {
                return messaging::BatchAccepted(j.Run().text) ? 1 : -2;
            } catch (...) {
                return -2;  // a transport that throws is a failed send, not a lost outcome
            }
        },
        {.done = [this](int outcome) { SendDone(outcome); },
         .cnt = [](int outcome) { return outcome; }});
    if (!started) {
        // Another send, status request or deletion holds the account for the moment.
        setEnabled(true);
        shell_.MMessageBox(0, 0,
                           QStringLiteral("0=Дождитесь завершения текущей операции и повторите "
                                          "отправку."));
    }
}

void TBatchMailingForm::reject() {
    if (op_.Running()) return;
    QDialog::reject();
}

void TBatchMailingForm::SendDone(int outcome) {
    setEnabled(true);
    if (outcome != 1) {
        shell_.MMessageBox(2, 0, QString::fromUtf16(messaging::kSendError));
        done(QDialog::Rejected);
        return;
    }
    shell_.RefreshBalance();
    if (shell_.MMessageBox(0, 2, kDone) == 2) {  // "Отчеты": the report of today
        shell_.OpenSection(ui::kReports);
        emit shell_.Events().todayReportRequested();
    }
    done(QDialog::Accepted);
}
