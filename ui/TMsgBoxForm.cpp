/*
 * Builds the fixed-width modal message box. The top holds a picture column and a scrolling stack
 * of line labels; the bottom frame holds a grey caption and three answer buttons. Lines are added
 * through AppendLine and sized to TextWidth. Every button closes the box through Finish, which
 * records its answer and accepts, so callers read Answer() rather than the dialog's result code.
 * Escape goes through reject instead.
 */
#include "ui/TMsgBoxForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 440;
constexpr int kPictureColumn = 56;
}  // namespace

TMsgBoxForm::TMsgBoxForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("MsgBoxForm"));
    setModal(true);
    setFixedWidth(kWidth);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(12, 8, 12, 4);
    top->setSpacing(0);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(kPictureColumn - 12, 32);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    top->addWidget(Image1, 0, Qt::AlignTop);

    // The text area scrolls only when a message is taller than the screen allows.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBox1"));
    scroll_->setAccessibleName(QStringLiteral("Текст сообщения"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RzPanel1 = new QWidget;
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    lines_ = new QVBoxLayout(RzPanel1);
    lines_->setContentsMargins(1, 1, 1, 1);
    lines_->setSpacing(3);
    lines_->addStretch(1);
    scroll_->setWidget(RzPanel1);
    top->addWidget(scroll_, 1);
    outer->addLayout(top, 1);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("RzPanel2"));
    bottom->setFrameShape(QFrame::StyledPanel);
    bottom->setFixedHeight(41);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(8, 4, 8, 4);
    RzLabel1 = new QLabel(bottom);
    RzLabel1->setObjectName(QStringLiteral("RzLabel1"));
    QPalette grey = RzLabel1->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    RzLabel1->setPalette(grey);
    QFont small = RzLabel1->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    RzLabel1->setFont(small);
    row->addWidget(RzLabel1, 1);

    auto makeButton = [&](const char* name, int answer) {
        auto* b = new QPushButton(bottom);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumWidth(90);
        // With auto-default off, Enter triggers only the button marked as default, RzButton1
        // (answer 0).
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, answer] { Finish(answer); });
        return b;
    };
    // The buttons are created in their left-to-right order, and their answers 2, 0 and 1 are fixed
    // here. Only RzButton3's text is set in this constructor.
    RzButton3 = makeButton("RzButton3", 2);
    RzButton1 = makeButton("RzButton1", 0);
    RzButton2 = makeButton("RzButton2", 1);
    RzButton3->setText(QStringLiteral("Отчеты"));
    RzButton3->setToolTip(QStringLiteral("Перейти к просмотру отчетов"));
    RzButton1->setDefault(true);
    row->addWidget(RzButton3);
    row->addWidget(RzButton1);
    row->addWidget(RzButton2);
    outer->addWidget(bottom);
}

void TMsgBoxForm::AppendLine(QWidget* label) {
    // Before the closing stretch, so lines stay packed at the top.
    lines_->insertWidget(lines_->count() - 1, label);
}

// 440 minus the 56-pixel picture column, the top row's 12-pixel left and right margins and the
// line panel's two 1-pixel margins gives 358 pixels.
int TMsgBoxForm::TextWidth() const { return kWidth - kPictureColumn - 24 - 2; }

void TMsgBoxForm::Finish(int answer) {
    answer_ = answer;
    // Every button accepts the dialog; only the stored answer tells the buttons apart.
    done(QDialog::Accepted);
}

void TMsgBoxForm::reject() {
    // isVisibleTo judges the button relative to this box, so a button the caller hid counts as
    // hidden even before the box is shown.
    answer_ = RzButton2->isVisibleTo(this) ? 1 : 0;
    QDialog::reject();
}
