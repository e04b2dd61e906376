#pragma once
// The balance block of the main window's header (RzPanel5, hint "Ваш баланс"): the title
// RzPanel15, the value RzPanel36, the refresh image Image19 ("Обновить баланс") and the top-up
// image Image20 ("Пополнить баланс", opens the Счета section). Owns the balance check's watch
// timer Timer8.
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "ui/Shell.h"

class TSession;

class BalanceBlock : public QFrame {
public:
    BalanceBlock(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    QLabel* RzPanel36() const { return value_; }
    QLabel* Image19() const { return refresh_; }
    QLabel* Image20() const { return topUp_; }
    QTimer* Timer8() const { return timer8_; }

    // The balance refresh: reports missing helper files, makes the first centre active when
    // none is, and (one check at a time) shows the balance the session holds. The check
    // against the service comes with the account check; until then the session's balance is
    // what there is to show. Tells the pages that account data changed.
    void Image19Click();
    // "Пополнить баланс": opens the Счета section as its label does.
    void Image20Click();
    // Balance + " СМС" for the vendor service, + " Руб." for a gateway centre.
    void ShowBalance();

private:
    TSession& session_;
    ui::Shell& shell_;
    QLabel* value_ = nullptr;
    QLabel* refresh_ = nullptr;
    QLabel* topUp_ = nullptr;
    QTimer* timer8_ = nullptr;
};
