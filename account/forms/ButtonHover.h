#pragma once
// Hover colours of the account side's buttons: a button that creates, opens or confirms shows
// its caption green ($00008000) under the pointer and its usual colour otherwise.
#include <QAbstractButton>

#include "ui/Clickable.h"

namespace account {

inline void GreenOnHover(QAbstractButton* button) {
    ui::OnHover(button, [button](bool inside) {
        button->setStyleSheet(inside ? QStringLiteral("color: #008000;") : QString());
    });
}

}  // namespace account
