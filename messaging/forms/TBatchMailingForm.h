#pragma once
// "Пакетная рассылка": the phone/text pairs read from a file, one row each (checked unless
// the number is blacklisted), the sender signature and one request to the vendor service for
// the checked pairs ("vestrel_send_bsms.php"), which does the individual sends.
//
// The statistics panel and the send button show the SMS segments of the checked rows. The
// signature box offers the vendor account's signatures (also while a gateway is active, when
// the session's own are the gateway's); a text that is not one of them gives way to the first
// (to nothing when the account has none). "Отправить сообщения" is enabled while some
// segments are checked, the signature is not blank and the balance covers the total
// (messaging::CanSendBatch); while a gateway is active the session's balance is the gateway's,
// so the vendor service judges its own balance and the button needs a vendor login instead.
// The send asks first, then runs the request as a watched operation under the window's
// Timer3, with the progress panel over this window; the request carries the vendor centre's
// account. The outcome box follows and the window closes; closing is refused while the
// request runs.
//
// Opened by the import window in batch mode with the pairs it read:
//   TBatchMailingForm::Open(session, shell, pairs, window);
// Modal; QDialog::Accepted when the service accepted the batch.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QTimer>

#include <vector>

#include "messaging/BatchMailing.h"
#include "model/LineList.h"
#include "service/ServiceCall.h"
#include "ui/ReportList.h"
#include "ui/Shell.h"
#include "ui/WatchedOperation.h"

class TSession;

class TBatchMailingForm : public QDialog, public ui::ProgressHost {
    Q_OBJECT
public:
    TBatchMailingForm(TSession& session, ui::Shell& shell, QList<messaging::BatchPair> pairs,
                      QWidget* parent = nullptr);

    static int Open(TSession& session, ui::Shell& shell, QList<messaging::BatchPair> pairs,
                    QWidget* parent);

    ui::ReportList* RzListView4() const { return list_; }  // "Адресат", "Текст сообщения"
    QLabel* RzPanel4() const { return stats_; }       // total + " СМС"
    QComboBox* RzComboBox1() const { return sign_; }  // the sender signature
    QPushButton* RzButton1() const { return send_; }  // "Отправить сообщения (n)"
    QPushButton* RzButton2() const { return cancel_; }  // "Отмена"
    QTimer* Timer3() const { return op_.Timer(); }

    // The SMS segments of the checked rows (the window's tag).
    qint64 Total() const { return total_; }

    // The transport of the batch request (the web request library unless set).
    void SetTransport(service::Post post) { post_ = std::move(post); }

    void RzListView4CheckStateChange(int row, bool checked);
    // The signature box's text taken: one the account lacks gives way to its first.
    void RzComboBox1Change();
    // "Отправить сообщения": the question, then the request on a worker.
    void RzButton1Click();
    // Closing is refused while the request runs: only its answer tells whether the service
    // took the batch.
    void reject() override;

    // The window's own panel over its middle; the window is disabled until the panel goes.
    ui::ProgressPanel* CreateProgressPanel(const QString& caption) override;
    void FreeProgressPanel(ui::ProgressPanel* panel = nullptr) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ShowTotal();
    void ApplySendRule();
    bool GatewayActive() const;
    // The signatures the batch may carry: the vendor account's.
    const LineList& Signatures() const;
    // The box offers them again, keeping the chosen one when it is still there.
    void FillSignatures();
    void ColourSignBox(bool filled);
    QList<messaging::BatchPair> CheckedPairs();
    void SendDone(int outcome);

    TSession& session_;
    ui::Shell& shell_;
    QList<messaging::BatchPair> pairs_;
    std::vector<int> segments_;  // the SMS segments of each pair's text
    qint64 total_ = 0;
    int signFilled_ = -1;  // the colour the signature box shows: 1 green, 0 red
    bool activated_ = false;
    ui::ReportList* list_ = nullptr;
    QLabel* stats_ = nullptr;
    QComboBox* sign_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* cancel_ = nullptr;
    service::Post post_;
    ui::WatchedOperation<int> op_{this, session_, &shell_, "Timer3"};
};
