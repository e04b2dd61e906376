// The batch mailing window with 100 000 pairs (Russian texts of one or two SMS): opening it
// (rows, segment total, painted), unchecking and checking a row, and the request the send
// builds from the window (the checked pairs in request form). Each figure is the best of the
// repeats.
// Run: QT_QPA_PLATFORM=offscreen bench/bench_batch_mailing_window [repeats] [pairs]
#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "bench/support/WidgetBench.h"
#include "messaging/forms/TBatchMailingForm.h"
#include "model/TSession.h"
#include "tests/support/TestShell.h"
#include "ui/MessageBox.h"

namespace {

using benchsupport::Best;
using benchsupport::Paint;

// This sets the check state through the model's setData on column 0 with CheckStateRole, rather
// than through the widget itself.
void SetMark(ui::ReportList* list, int row, bool on) {
    list->model()->setData(list->model()->index(row, 0), on ? Qt::Checked : Qt::Unchecked,
                           Qt::CheckStateRole);
}

}  // namespace

int main(int argc, char** argv) {
    // The platform defaults to offscreen only when the variable is unset, so the window needs no
    // display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // A non-numeric argument makes atoi return 0, which the clamp raises to 1.
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const int count = argc > 2 ? std::max(1, atoi(argv[2])) : 100000;

    QList<messaging::BatchPair> pairs;
    pairs.reserve(count);
    // Odd i gets the short order text and even i the longer reminder, so the list alternates the
    // one- and two-SMS texts.
    for (int i = 0; i < count; ++i)
        pairs.append({QStringLiteral("+79%1").arg(i, 9, 10, QLatin1Char('0')),
                      i % 2 ? QStringLiteral("Добрый день, ваш заказ №%1 готов").arg(i)
                            : QStringLiteral("Добрый день! Напоминаем о записи на завтра, "
                                             "номер %1; ждём вас с 10:00 до 19:00.")
                                  .arg(i)});
    TSession session;
    // The balance is set to twice the pair count.
    session.Balance = QString::number(count * 2);
    session.Signs = LineList(QStringList{QStringLiteral("Shop")});
    testsupport::TestShell shell{session, {.windowless = true}};

    // Each repeat builds, shows and paints a fresh form, which is destroyed when the lambda
    // returns.
    const double open = Best(repeats, nullptr, [&] {
        TBatchMailingForm f(session, shell, pairs);
        f.show();
        Paint(f);
    });

    // This form stays alive for the toggle runs and for the total printed at the end.
    TBatchMailingForm f(session, shell, pairs);
    f.show();
    Paint(f);
    const double toggle = Best(repeats, nullptr, [&] {
        // The middle row is used, row 50 000 of 100 000. Unchecking and then checking leaves the
        // form as it was, so each repeat starts from the same state.
        SetMark(f.RzListView4(), count / 2, false);
        SetMark(f.RzListView4(), count / 2, true);
        Paint(f);
    });
    QString request;
    std::unique_ptr<TBatchMailingForm> g;
    const double send = Best(
        repeats,
        [&] {
            // The setup lambda replaces g with a new form each repeat, which frees the previous
            // one.
            g = std::make_unique<TBatchMailingForm>(session, shell, pairs);
            // The transport stub records the request text and answers "1", so no network call is
            // made.
            g->SetTransport([&request](const service::ServiceCall& call) {
                request = call.Request();
                return service::Answer::Text(QStringLiteral("1"));
            });
            // Two answers are queued, one for each message box the send raises.
            ui::MessageBox::setNextAnswer(0);  // "Да"
            ui::MessageBox::setNextAnswer(0);  // "Закрыть"
        },
        [&] {
            // The event loop is pumped until the form reports Accepted, so the timed step covers
            // the whole send.
            g->RzButton1Click();
            while (g->result() != QDialog::Accepted) QCoreApplication::processEvents();
        });

    // Total comes from the kept form, and the request length from the last timed send.
    std::printf("batch mailing window, %d pairs, %lld SMS (best of %d)\n", count,
                static_cast<long long>(f.Total()), repeats);
    std::printf("  open (rows, total, painted)            %8.3f s   (target < 0.5)\n", open);
    std::printf("  uncheck and check a row                %8.3f s\n", toggle);
    std::printf("  send: request built, posted, outcome   %8.3f s   (%lld characters)\n", send,
                static_cast<long long>(request.size()));
    return 0;
}
