/*
 * Builds the first-start welcome dialog and decides whether it appears at all. It shows a logo, a
 * bold title, three wrapped paragraphs and a link to the maker's web site. The link is only passed
 * on through linkClicked. Whether the dialog is due depends only on whether a marker file exists.
 * The "Закрыть" button writes that file when the check box is ticked, then accepts the dialog.
 */
#include "app/TForm4.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/AppTitle.h"
#include "app/Pictures.h"
#include "model/Notices.h"
#include "model/ProgramFolder.h"

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Первый запуск"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);

    auto* top = new QHBoxLayout;
    auto* logo = new QLabel(this);
    logo->setPixmap(pictures::Logo(64));
    top->addWidget(logo, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Поздравляем с установкой программы Vestrel!"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    texts->addWidget(title);
    const QStringList lines{
        QStringLiteral("Программа готова к работе. Чтобы отправить первое сообщение, откройте "
                       "раздел «Рассылки»: в рассылке «Поздравление» адресатом по умолчанию "
                       "указан номер службы технической поддержки, поэтому достаточно нажать "
                       "«Отправить»."),
        QStringLiteral("Свои контакты вы можете ввести вручную или загрузить из файлов в "
                       "разделе «Контакты»."),
        QStringLiteral("Ответы на вопросы и новые версии программы ищите на нашем сайте:")};
    // The fixed width lets each label compute its wrapped height up front.
    constexpr int kTextWidth = 400;
    for (const QString& line : lines) {
        auto* label = new QLabel(line, this);
        label->setWordWrap(true);
        // A wrapped label needs its height for the width it gets, or lines are cut off.
        label->setFixedWidth(kTextWidth);
        label->setMinimumHeight(label->heightForWidth(kTextWidth));
        texts->addWidget(label);
    }
    const QString site = QString::fromUtf16(notices::kSite);
    auto* link = new QLabel(QStringLiteral("<a href=\"https://%1\">%1</a>").arg(site), this);
    link->setObjectName(QStringLiteral("RzURLLabel1"));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The dialog does not open the link itself; the activated href is re-emitted for the owner to
    // handle.
    connect(link, &QLabel::linkActivated, this, &TForm4::linkClicked);
    texts->addWidget(link);
    top->addLayout(texts, 1);
    layout->addLayout(top);

    auto* bottom = new QHBoxLayout;
    dontShow_ = new QCheckBox(QStringLiteral("Больше не показывать это сообщение"), this);
    dontShow_->setObjectName(QStringLiteral("RzCheckBox1"));
    close_ = new QPushButton(QStringLiteral("Закрыть"), this);
    close_->setObjectName(QStringLiteral("RzButton1"));
    // As the default button, Enter also goes through RzButton1Click, so the check box is honoured
    // there too.
    close_->setDefault(true);
    bottom->addWidget(dontShow_);
    bottom->addStretch(1);
    bottom->addWidget(close_);
    layout->addSpacing(8);
    layout->addLayout(bottom);
    connect(close_, &QPushButton::clicked, this, [this] { RzButton1Click(); });
    setFixedWidth(520);
}

QString TForm4::MarkerPath() { return paths::DataFolder() + QStringLiteral("/fs"); }

// Only the file's existence counts; its content is never read.
bool TForm4::ShouldShow() { return !QFileInfo::exists(MarkerPath()); }

void TForm4::showEvent(QShowEvent* event) {
    // This replaces the constructor's title on every show, so it follows the current app::Title().
    setWindowTitle(QStringLiteral(" ") + app::Title() + QStringLiteral(" :: Первый запуск"));
    QDialog::showEvent(event);
}

void TForm4::RzButton1Click() {
    if (dontShow_->isChecked()) {
        // The Data folder is created first, since opening a file inside a missing folder fails.
        QDir().mkpath(QFileInfo(MarkerPath()).absolutePath());
        QFile marker(MarkerPath());
        // Opening with Truncate creates an empty file; the QFile destructor closes it at the end
        // of the block.
        marker.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    // With the box unticked nothing is written, so ShouldShow stays true and the dialog returns at
    // the next start.
    accept();
}
