/*
 * Turns a workbook preview, loaded before the dialog opens, into an auto-send task. The
 * constructor builds the controls and adds one tab per sheet. It fills the list for the current
 * tab and gives all three column boxes the same choices from ColumnChoices, each starting at index
 * 0. Tab changes refill the list from preview_.sheets. Box changes recolour that box and ask
 * autosend::ReadyEnabled whether "Готово" may be pressed. RzButton1Click copies the three box
 * indexes, the workbook path and the skip count into a TaskChoice and passes it to
 * autosend::AddASTask with taskFile_.
 */
#include "messaging/forms/TASForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "messaging/autosend/AutoSendTasks.h"
#include "ui/Clickable.h"
#include "ui/DelphiColor.h"

namespace {

constexpr int kGreen = 0x008000;
constexpr int kRed = 0x0000FF;

// The sheet is rebuilt on each call but applied only when it differs, so repeating the same state
// leaves the widget untouched.
void Colour(QComboBox* box, bool chosen) {
    const QString sheet = QStringLiteral("QComboBox { color: %1; border: 1px solid %1; }")
                              .arg(ui::FromTColor(chosen ? kGreen : kRed).name());
    if (box->styleSheet() != sheet) box->setStyleSheet(sheet);
}

// Inside the button the text takes the given colour. Leaving clears the button's whole stylesheet.
void HoverColour(QPushButton* button, const QString& colour) {
    ui::OnHover(button, [button, colour](bool inside) {
        button->setStyleSheet(inside ? QStringLiteral("color: %1;").arg(colour) : QString());
    });
}

}  // namespace

TASForm::TASForm(ui::Shell& shell, autosend::WorkbookPreview preview, QWidget* parent)
    : QDialog(parent),
      shell_(shell),
      preview_(std::move(preview)),
      taskFile_(autosend::TaskFilePath()) {
    setObjectName(QStringLiteral("ASForm"));
    setModal(true);
    setWindowTitle(autosend::kDialogCaption);
    setAccessibleName(autosend::kDialogCaption);
    BuildControls();

    // One tab per sheet, the first one shown.
    for (const autosend::SheetPreview& sheet : preview_.sheets) tabs_->addTab(sheet.name);
    // This direct call makes the list match the current tab, whatever signals the tab additions
    // sent. With no sheets the index is -1 and the list stays empty.
    TabControlClick();
    const QStringList choices = autosend::ColumnChoices(preview_.columns);
    for (QComboBox* box : boxes_) {
        box->addItems(choices);
        // Index 0 is the unset entry, so each box starts red. The change handler is connected
        // afterwards, so this setup triggers no handler.
        box->setCurrentIndex(0);
        Colour(box, false);
        connect(box, &QComboBox::currentIndexChanged, this,
                [this, box] { RzComboBox1Change(box); });
    }
    // "Готово" stays off until RzComboBox1Change finds the needed boxes chosen.
    done_->setEnabled(false);
}

void TASForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("TabControl"));
    tabs_->setAccessibleName(QStringLiteral("Листы книги"));
    tabs_->setExpanding(false);
    layout->addWidget(tabs_);
    connect(tabs_, &QTabBar::currentChanged, this, [this] { TabControlClick(); });

    list_ = new ui::ReportList(this);
    list_->setObjectName(QStringLiteral("ListView"));
    list_->setAccessibleName(QStringLiteral("Содержимое листа"));
    list_->setMinimumSize(640, 240);
    list_->header()->setDefaultAlignment(Qt::AlignCenter);
    // Column headers are numbered from 1; for example, the third column is headed "3".
    for (int c = 0; c < autosend::kPreviewColumns; ++c)
        list_->AddColumn(QString::number(c + 1), 100);
    layout->addWidget(list_, 1);

    auto* grid = new QGridLayout;
    const char* const names[] = {"RzComboBox1", "RzComboBox2", "RzComboBox3"};
    const QString captions[] = {QStringLiteral("Адресаты:"), QStringLiteral("Текст:"),
                                QStringLiteral("Время:")};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(names[i]));
        // The accessible name is the caption without its trailing colon: "Адресаты:" becomes
        // "Адресаты".
        box->setAccessibleName(captions[i].chopped(1));
        box->setMinimumWidth(260);
        auto* label = new QLabel(captions[i], this);
        label->setBuddy(box);
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
        // The order of boxes_ fixes which box the RzComboBox1..3 accessors, and so the task's
        // recipients, text and time, read.
        boxes_[i] = box;
    }
    auto* offset = new QHBoxLayout;
    skip_ = new QSpinBox(this);
    skip_->setObjectName(QStringLiteral("RzNumericEdit1"));
    skip_->setAccessibleName(QStringLiteral("Отступить строк"));
    skip_->setRange(0, 999999);
    auto* before = new QLabel(QStringLiteral(" Отступить "), this);
    before->setBuddy(skip_);
    offset->addWidget(before);
    offset->addWidget(skip_);
    offset->addWidget(new QLabel(QStringLiteral(" строк с начала столбцов"), this));
    offset->addStretch(1);
    grid->addLayout(offset, 3, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    done_ = new QPushButton(QStringLiteral("Готово"), this);
    done_->setObjectName(QStringLiteral("RzButton1"));
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancel_->setObjectName(QStringLiteral("RzButton2"));
    for (QPushButton* b : {done_, cancel_}) {
        // With auto-default off, neither button becomes the default when focused, so Enter alone
        // does not press it.
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }
    HoverColour(done_, QStringLiteral("#008000"));
    HoverColour(cancel_, QStringLiteral("#FF0000"));
    layout->addLayout(buttons);
    connect(done_, &QPushButton::clicked, this, [this] { RzButton1Click(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TASForm::TabControlClick() {
    const int index = tabs_->currentIndex();
    auto& items = list_->Items();
    items.BeginUpdate();
    items.Clear();
    // Guards index -1 (no tabs) and any tab beyond the sheets list.
    if (index >= 0 && index < static_cast<int>(preview_.sheets.size())) {
        // The first cell of a row becomes the item caption and the rest its subitems. An empty row
        // gives an empty caption.
        for (const QStringList& row : preview_.sheets[static_cast<std::size_t>(index)].rows)
            items.Add(row.value(0), row.mid(1));
    }
    items.EndUpdate();
}

void TASForm::RzComboBox1Change(QComboBox* box) {
    // Any index above 0 is a chosen column; 0 is "not set".
    Colour(box, box->currentIndex() > 0);
    done_->setEnabled(
        autosend::ReadyEnabled(RzComboBox1()->currentIndex(), RzComboBox2()->currentIndex()));
}

void TASForm::RzButton1Click() {
    // Refuses direct calls while the button is disabled, so no task is written without the needed
    // columns.
    if (!done_->isEnabled()) return;
    autosend::TaskChoice choice;
    choice.recipients = RzComboBox1()->currentIndex();
    choice.text = RzComboBox2()->currentIndex();
    choice.time = RzComboBox3()->currentIndex();
    choice.file = preview_.path;
    choice.skipRows = skip_->value();
    QString error;
    // On failure the error is shown and the dialog stays open, keeping the choices for another
    // try.
    if (!autosend::AddASTask(taskFile_, choice, &error)) {
        shell_.MMessageBox(2, 0, error);
        return;
    }
    accept();
}
