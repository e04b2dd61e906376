#include "account/forms/BalanceBlock.h"

#include <QGridLayout>

#include "model/TSession.h"
#include "ui/Clickable.h"

BalanceBlock::BalanceBlock(TSession& session, ui::Shell& shell, QWidget* parent)
    : QFrame(parent), session_(session), shell_(shell) {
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
    QFont big = bold;
    big.setPointSizeF(big.pointSizeF() * 1.2);
    value_->setFont(big);

    refresh_ = new QLabel(this);
    refresh_->setObjectName(QStringLiteral("Image19"));
    refresh_->setToolTip(QStringLiteral("Обновить баланс"));
    refresh_->setStatusTip(refresh_->toolTip());
    refresh_->setEnabled(false);  // the check against the service is not part of this build yet
    topUp_ = new QLabel(this);
    topUp_->setObjectName(QStringLiteral("Image20"));
    topUp_->setToolTip(QStringLiteral("Пополнить баланс"));
    topUp_->setStatusTip(topUp_->toolTip());
    topUp_->setCursor(Qt::PointingHandCursor);
    ui::OnClick(refresh_, [this] { Image19Click(); });
    ui::OnClick(topUp_, [this] { Image20Click(); });

    grid->addWidget(title, 0, 0);
    grid->addWidget(value_, 1, 0);
    grid->addWidget(refresh_, 1, 1);
    grid->addWidget(topUp_, 1, 2);

    timer8_ = new QTimer(this);
    timer8_->setObjectName(QStringLiteral("Timer8"));
    timer8_->setInterval(100);
}

void BalanceBlock::Image19Click() {
    const QString missing = session_.CheckDlls();
    if (!missing.isEmpty()) shell_.MMessageBox(2, 0, missing);
    if (!session_.ActiveSMSC && !session_.SMSCs.empty())
        session_.ActiveSMSC = session_.SMSCs.front().get();
    if (timer8_->isActive()) return;  // one check at a time
    ShowBalance();
    emit shell_.Events().accountDataChanged();
}

void BalanceBlock::Image20Click() { shell_.OpenSection(ui::kInvoices); }

void BalanceBlock::ShowBalance() {
    const bool gateway = session_.ActiveSMSC && session_.ActiveSMSC->ID != 0;
    value_->setText(session_.Balance +
                    (gateway ? QStringLiteral(" Руб.") : QStringLiteral(" СМС")));
}
