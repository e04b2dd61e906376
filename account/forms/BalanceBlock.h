#pragma once
// The balance block of the main window's header (RzPanel5, hint "Ваш баланс"): the title
// RzPanel15, the value RzPanel36, the refresh image Image19 ("Обновить баланс") and the top-up
// image Image20 ("Пополнить баланс", opens the Счета section). Owns the balance and account
// check, a watched operation (ui/WatchedOperation.h) whose watch timer Timer8 animates Image19;
// the outcome is applied to the session on the main thread.
//
// One check at a time: a start while a check runs (or while a check that gave up still waits
// for its worker) starts nothing. A result that comes after the give-up is dropped, so the
// session keeps its previous account data.
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <functional>

#include "account/BalanceCheck.h"
#include "ui/Shell.h"
#include "ui/WatchedOperation.h"

class TSession;

class BalanceBlock : public QFrame {
public:
    BalanceBlock(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    QLabel* RzPanel36() const { return value_; }
    QLabel* Image19() const { return refresh_; }
    QLabel* Image20() const { return topUp_; }
    QTimer* Timer8() const { return timer8_; }

    // The parts of the window the outcome is shown in: the information line (RzPanel37) and
    // the connection text and glyph of the status bar (RzFieldStatus1, RzGlyphStatus1).
    // Any may be null.
    void SetWindowParts(QLabel* infoLine, QLabel* connectionText, QLabel* connectionGlyph);

    // The balance and account refresh: reports missing helper files, makes the first centre
    // active when none is, and (one check at a time) starts the check on a worker under the
    // progress panel "Проверка баланса ...", watched by Timer8.
    void Image19Click();
    // "Пополнить баланс": opens the Счета section as its label does.
    void Image20Click();
    // Balance + " СМС" for the vendor service, + " Руб." for a gateway centre.
    void ShowBalance();

    // A check is under way, or one that gave up still waits for its worker.
    bool Checking() const { return check_.Running(); }

    // Ticks of Timer8 before the check gives up (60, about 6 seconds).
    int GiveUpTicks() const { return giveUpTicks_; }
    void SetGiveUpTicks(int ticks) { giveUpTicks_ = ticks; }
    // The worker's check (RunBalanceCheck over the web request libraries unless set).
    using Check = std::function<account::BalanceOutcome(const account::BalanceJob&)>;
    void SetCheck(Check check) { work_ = std::move(check); }

private:
    void Arrived(const account::BalanceOutcome& outcome);
    void Succeeded(const account::BalanceOutcome& outcome);
    void Failed(const account::BalanceOutcome& outcome);
    void GaveUp();
    void ShowNotice(const QString& text, int colour);
    void ShowConnection(bool connected);
    void ShowFrame(int n);

    TSession& session_;
    ui::Shell& shell_;
    QLabel* value_ = nullptr;
    QPalette valuePalette_;  // navy on white, before any notice colours the value
    QLabel* refresh_ = nullptr;
    QLabel* topUp_ = nullptr;
    QTimer* timer8_ = nullptr;
    QPointer<QLabel> infoLine_;
    QPointer<QLabel> connectionText_;
    QPointer<QLabel> connectionGlyph_;

    Check work_;
    ui::WatchedOperation<account::BalanceOutcome> check_;
    int frame_ = 0;  // the animation counter: 0, then 1, 2, 3, 1, ...
    int giveUpTicks_ = 60;
    QList<QPixmap> frames_;  // ImageList3: the still picture, then three animation frames
};
