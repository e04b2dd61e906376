/*
 * Builds the import window, fills the destination list from the session, and at the first showing
 * fills the preview and the column choosers from the table read beforehand. The choosers colour
 * themselves and decide whether the main button is enabled, and Choice gathers all the controls
 * into one ImportChoice. In import mode the button starts a watched worker that turns the rows
 * into records; ImportDone then merges them into the chosen destination on the main thread,
 * reports the count and closes. In batch mode the rows and the choice go to the caller's opener.
 * While the worker runs, the button is ignored and reject is refused.
 */
#include "contacts/forms/TExcelImportForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QVBoxLayout>

#include "contacts/import/ImportRecords.h"
#include "model/TSession.h"
#include "ui/Clickable.h"
#include "ui/Desktop.h"
#include "ui/MessageBox.h"
#include "ui/Shell.h"

namespace {

const QString kGreen = QStringLiteral("#008000");
const QString kRed = QStringLiteral("#FF0000");
const QString kNavy = QStringLiteral("#000080");

const QString kNoColumn = QStringLiteral("столбец не указан");
const QString kLoading = QStringLiteral("Загрузка данных ...");

// The surname chooser's label for each word order of a single name column.
const QString kOrderLabels[] = {QStringLiteral("Ф.И.О.:"), QStringLiteral("И.О.Ф.:"),
                                QStringLiteral("И.Ф.О.:")};

// The rule is keyed by the widget's class name and sets the text and the border to the same
// colour; the sheet is only set when it differs, so a repeat call does not restyle the widget.
void Colour(QWidget* w, const QString& colour) {
    const QString sheet = QStringLiteral("%1 { color: %2; border: 1px solid %2; padding: 1px 4px; }")
                              .arg(QString::fromLatin1(w->metaObject()->className()), colour);
    if (w->styleSheet() != sheet) w->setStyleSheet(sheet);
}

QComboBox* Chooser(const char* name, const QString& accessible, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessible);
    box->setMinimumWidth(200);
    return box;
}

QLabel* Label(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// A preview cell: "~" shows as a blank, as the import reads it.
QString Shown(const QString& cell) { return QString(cell).replace(u'~', u' '); }

}  // namespace

// The controls must exist before the destinations fill RzComboBox6. RzComboBox6Change is called
// directly so that the colour is also set when the list stays empty (index -1, red). The main
// button starts disabled until a phone column is chosen.
TExcelImportForm::TExcelImportForm(TSession& session, ui::Shell& shell, csvimport::CsvTable table,
                                   int mode, QWidget* parent)
    : QDialog(parent), session_(session), shell_(shell), table_(std::move(table)), mode_(mode) {
    setObjectName(QStringLiteral("ExcelImportForm"));
    setModal(true);
    setWindowTitle(u' ' + ui::ApplicationTitle() + QStringLiteral(" :: Импорт данных из Excel"));
    BuildControls();

    destinations_ = csvimport::ImportDestinations(session_);
    for (const auto& d : destinations_) RzComboBox6->addItem(d.text);
    if (!destinations_.empty()) RzComboBox6->setCurrentIndex(0);
    RzComboBox6Change();
    RzButton1->setEnabled(false);

    // In batch mode the surname chooser is reused for the text column, and the destination and the
    // name controls are hidden.
    if (mode_ == kBatch) {
        RzLabel1->setText(QStringLiteral("Импорт данных из Excel для пакетной рассылки"));
        RzGroupBox1->setTitle(QStringLiteral(" Выбор столбцов для пакетной рассылки: "));
        SurnameLabel->setText(QStringLiteral(" Текст*:"));
        RzComboBox3->setAccessibleName(QStringLiteral("Текст"));
        // Only the phone, the text and the row offset take part in a batch mailing.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 RzGroupBox2, RzComboBox2, FirstNameLabel, RzComboBox4, PatronymicLabel,
                 RzComboBox5, DateLabel, RzCheckBox1, RzComboBox7})
            w->hide();
        RzButton1->setText(QStringLiteral("Продолжить"));
        RzButton1->setAccessibleName(QStringLiteral("Продолжить"));
    }
}

void TExcelImportForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    RzLabel1 = new QLabel(QStringLiteral("Импорт данных из Excel"), this);
    RzLabel1->setObjectName(QStringLiteral("RzLabel1"));
    QFont bold = RzLabel1->font();
    bold.setBold(true);
    RzLabel1->setFont(bold);
    RzLabel2 = new QLabel(
        QStringLiteral("Просмотрите структуру указанного файла и отметте колонки с данными, а "
                       "также возможные ограничения (отступ строк с начала столбца)."),
        this);
    RzLabel2->setObjectName(QStringLiteral("RzLabel2"));
    RzLabel2->setWordWrap(true);
    layout->addWidget(RzLabel1);
    layout->addWidget(RzLabel2);

    RzListView1 = new ui::ReportList(this);
    RzListView1->setObjectName(QStringLiteral("RzListView1"));
    RzListView1->setAccessibleName(QStringLiteral("Содержимое файла"));
    RzListView1->setMinimumSize(600, 220);
    layout->addWidget(RzListView1, 1);

    RzGroupBox1 = new QGroupBox(QStringLiteral(" Выбор столбцов для импорта: "), this);
    RzGroupBox1->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* grid = new QGridLayout(RzGroupBox1);
    RzComboBox1 = Chooser("RzComboBox1", QStringLiteral("Телефон"), RzGroupBox1);
    RzComboBox2 = Chooser("RzComboBox2", QStringLiteral("Имя"), RzGroupBox1);
    RzComboBox3 = Chooser("RzComboBox3", QStringLiteral("Фамилия"), RzGroupBox1);
    RzComboBox4 = Chooser("RzComboBox4", QStringLiteral("Отчество"), RzGroupBox1);
    RzComboBox5 = Chooser("RzComboBox5", QStringLiteral("Дата рождения"), RzGroupBox1);
    PhoneLabel = Label(QStringLiteral(" Телефон*:"), RzComboBox1, RzGroupBox1);
    SurnameLabel = Label(QStringLiteral("Фамилия:"), RzComboBox3, RzGroupBox1);
    FirstNameLabel = Label(QStringLiteral(" Имя:"), RzComboBox2, RzGroupBox1);
    PatronymicLabel = Label(QStringLiteral(" Отчество:"), RzComboBox4, RzGroupBox1);
    DateLabel = Label(QStringLiteral(" Дата рождения:"), RzComboBox5, RzGroupBox1);
    // Grid rows go phone, surname, first name, patronymic, date, which is not the order of the
    // combo numbers; each chooser passes itself to ColumnChange.
    const std::pair<QLabel*, QComboBox*> rows[] = {{PhoneLabel, RzComboBox1},
                                                   {SurnameLabel, RzComboBox3},
                                                   {FirstNameLabel, RzComboBox2},
                                                   {PatronymicLabel, RzComboBox4},
                                                   {DateLabel, RzComboBox5}};
    int r = 0;
    for (auto [label, box] : rows) {
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r, 1);
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] { ColumnChange(box); });
        ++r;
    }
    RzCheckBox1 = new QCheckBox(
        QStringLiteral("Использовать содержимое одного столбца для автозаполнения ФИО"),
        RzGroupBox1);
    RzCheckBox1->setObjectName(QStringLiteral("RzCheckBox1"));
    RzComboBox7 = Chooser("RzComboBox7", QStringLiteral("Порядок слов ФИО"), RzGroupBox1);
    RzComboBox7->addItems({QStringLiteral("Фамилия Имя Отчество"),
                           QStringLiteral("Имя Отчество Фамилия"),
                           QStringLiteral("Имя Фамилия Отчество")});
    // The word order only applies once the single-name box is ticked (RzCheckBox1Click enables
    // it).
    RzComboBox7->setEnabled(false);
    grid->addWidget(RzCheckBox1, 0, 2);
    grid->addWidget(RzComboBox7, 1, 2);
    connect(RzCheckBox1, &QCheckBox::toggled, this, [this] { RzCheckBox1Click(); });
    connect(RzComboBox7, &QComboBox::currentIndexChanged, this, [this] { RzComboBox7Change(); });

    auto* offset = new QHBoxLayout;
    RzNumericEdit1 = new QLineEdit(QStringLiteral("0"), RzGroupBox1);
    RzNumericEdit1->setObjectName(QStringLiteral("RzNumericEdit1"));
    RzNumericEdit1->setAccessibleName(QStringLiteral("Отступить строк"));
    RzNumericEdit1->setMaxLength(6);
    // The field accepts 0 to 999999 but can still be left empty; Choice reads empty text as 0.
    RzNumericEdit1->setValidator(new QIntValidator(0, 999999, RzNumericEdit1));
    RzNumericEdit1->setMaximumWidth(80);
    offset->addWidget(Label(QStringLiteral(" Отступить "), RzNumericEdit1, RzGroupBox1));
    offset->addWidget(RzNumericEdit1);
    offset->addWidget(new QLabel(QStringLiteral(" строк с начала столбцов"), RzGroupBox1));
    offset->addStretch(1);
    // The row-offset line spans grid rows 3 and 4 of column 2, beside the patronymic and date
    // choosers.
    grid->addLayout(offset, 3, 2, 2, 1);
    grid->setColumnStretch(2, 1);
    layout->addWidget(RzGroupBox1);

    RzGroupBox2 = new QGroupBox(QStringLiteral(" Импортировать контакты в: "), this);
    RzGroupBox2->setObjectName(QStringLiteral("RzGroupBox2"));
    auto* destination = new QHBoxLayout(RzGroupBox2);
    RzComboBox6 = Chooser("RzComboBox6", QStringLiteral("Адресная книга или группа"), RzGroupBox2);
    destination->addWidget(RzComboBox6, 1);
    connect(RzComboBox6, &QComboBox::currentIndexChanged, this, [this] { RzComboBox6Change(); });
    layout->addWidget(RzGroupBox2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    RzButton1 = new QPushButton(QStringLiteral("Готово"), this);
    RzButton1->setObjectName(QStringLiteral("RzButton1"));
    // With autoDefault off, neither button becomes the dialog's default when it has focus.
    RzButton1->setAutoDefault(false);
    RzButton2 = new QPushButton(QStringLiteral("Отмена"), this);
    RzButton2->setObjectName(QStringLiteral("RzButton2"));
    RzButton2->setAutoDefault(false);
    for (QPushButton* b : {RzButton1, RzButton2}) {
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    ui::OnHover(RzButton1, [this](bool inside) {
        RzButton1->setStyleSheet(inside ? QStringLiteral("color: #008000;") : QString());
    });
    ui::OnHover(RzButton2, [this](bool inside) {
        RzButton2->setStyleSheet(inside ? QStringLiteral("color: #FF0000;") : QString());
    });
    connect(RzButton1, &QPushButton::clicked, this, [this] { RzButton1Click(); });
    // Cancel goes through the reject override below, so it has no effect during an import.
    connect(RzButton2, &QPushButton::clicked, this, &QDialog::reject);
}

// A book or group with no entry gives -1, and the current entry, the first one, stays chosen.
void TExcelImportForm::SetSelected(const TABook* book, const TGroup* group) {
    const int i = csvimport::IndexOfDestination(destinations_, book, group);
    if (i >= 0) RzComboBox6->setCurrentIndex(i);
}

// activated_ makes the preview and the choosers get filled only once, even if the window is hidden
// and shown again.
void TExcelImportForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

void TExcelImportForm::FormActivate() {
    ShowPreview();
    FillChoosers(table_.Columns());
    // A batch mailing needs no destination; an import cannot go without one.
    if (mode_ == kImport && destinations_.empty())
        shell_.MMessageBox(0, 0,
                           QStringLiteral("0=Внимание! Для импортирования контактов необходим "
                                          "создать группу или адресную книгу"));
}

// Column captions are 1 to the column count. The first cell of a row becomes the item text and the
// rest become its sub-items: the row {"a", "b~c"} shows as "a" with the sub-item "b c". Every
// column is then set 100 pixels wide.
void TExcelImportForm::ShowPreview() {
    const int columns = table_.Columns();
    QStringList captions;
    for (int c = 1; c <= columns; ++c) captions << QString::number(c);
    auto& items = RzListView1->Items();
    items.BeginUpdate();
    items.Clear();
    RzListView1->Model().SetColumns(captions);
    for (const QStringList& row : table_.rows) {
        if (row.isEmpty()) continue;  // an empty line shows no row
        QStringList subItems;
        subItems.reserve(row.size() - 1);
        for (qsizetype k = 1; k < row.size(); ++k) subItems << Shown(row[k]);
        items.Add(Shown(row.first()), subItems);
    }
    items.EndUpdate();
    for (int c = 0; c < columns; ++c) RzListView1->header()->resizeSection(c, 100);
}

// Entry 0 means no column and entry k means column k, so a chooser's index equals its 1-based
// column number. The signal blocker keeps clear and addItems from calling ColumnChange, which is
// then called once directly for each chooser.
void TExcelImportForm::FillChoosers(int columns) {
    QStringList entries{kNoColumn};
    for (int k = 1; k <= columns; ++k) entries << QStringLiteral("Столбец (колонка): ") + QString::number(k);
    for (QComboBox* box : {RzComboBox1, RzComboBox2, RzComboBox3, RzComboBox4, RzComboBox5}) {
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(entries);
        box->setCurrentIndex(0);
        ColumnChange(box);
    }
}

// Index 0, or -1 on an empty combo, counts as not chosen.
void TExcelImportForm::ColumnChange(QComboBox* chooser) {
    const bool chosen = chooser->currentIndex() > 0;
    if (chooser == RzComboBox1) {
        // An import also needs somewhere to go.
        RzButton1->setEnabled(chosen && (mode_ == kBatch || !destinations_.empty()));
        Colour(chooser, chosen ? kGreen : kRed);
    } else {
        // An optional column left unset shows navy rather than red.
        Colour(chooser, chosen ? kGreen : kNavy);
    }
}

void TExcelImportForm::RzCheckBox1Click() {
    const bool single = RzCheckBox1->isChecked();
    RzComboBox7->setEnabled(single);
    // Columns chosen in the hidden choosers still take part in the import.
    for (QWidget* w : std::initializer_list<QWidget*>{RzComboBox2, FirstNameLabel, RzComboBox4,
                                                      PatronymicLabel})
        w->setVisible(!single);
    // Called so the surname label follows the checkbox at once.
    RzComboBox7Change();
}

void TExcelImportForm::RzComboBox7Change() {
    // In batch mode the label keeps its batch text.
    if (mode_ == kBatch) return;
    const int order = RzComboBox7->currentIndex();
    // Checked with order 1 gives "И.О.Ф.:"; unchecked always gives "Фамилия:".
    SurnameLabel->setText(RzCheckBox1->isChecked() && order >= 0 && order < 3
                              ? kOrderLabels[order]
                              : QStringLiteral("Фамилия:"));
}

void TExcelImportForm::RzComboBox6Change() {
    // Red only when no entry is chosen, for example when the session offers no destination.
    Colour(RzComboBox6, RzComboBox6->currentIndex() < 0 ? kRed : kGreen);
}

csvimport::ImportChoice TExcelImportForm::Choice() const {
    csvimport::ImportChoice c;
    // Indices go in the order phone, first name, surname, patronymic, date, the same order the
    // clamp below names the fields.
    c.columns = {RzComboBox1->currentIndex(), RzComboBox2->currentIndex(),
                 RzComboBox3->currentIndex(), RzComboBox4->currentIndex(),
                 RzComboBox5->currentIndex()};
    for (int* k : {&c.columns.phone, &c.columns.firstName, &c.columns.surname,
                   &c.columns.patronymic, &c.columns.date})
        *k = std::max(*k, 0);
    // A ticked box gives the word-order index 0 to 2; otherwise the mode is kSurnameOnly.
    c.nameMode = RzCheckBox1->isChecked() ? std::max(RzComboBox7->currentIndex(), 0)
                                          : csvimport::kSurnameOnly;
    c.rowOffset = RzNumericEdit1->text().toInt();
    return c;
}

void TExcelImportForm::RzButton1Click() {
    // Also covers a call made while the button is disabled, and a second press while the worker
    // runs.
    if (!RzButton1->isEnabled() || import_.Running()) return;
    if (mode_ == kBatch)
        ContinueBatch();
    else
        Import();
}

void TExcelImportForm::Import() {
    const int d = RzComboBox6->currentIndex();
    // With no destination chosen, nothing starts.
    if (d < 0 || d >= static_cast<int>(destinations_.size())) return;
    struct Input {
        QList<QStringList> rows;  // shares the table's rows: the worker only reads them
        csvimport::ImportChoice choice;
    };
    ui::Watch watch;
    watch.caption = kLoading;
    watch.panelAtOnce = true;
    // The dialog stays disabled until ImportDone; the rows are copied into Input for the worker,
    // which only builds records and does not touch the session.
    watch.ownerEnds = true;  // the panel stays while the records are merged
    setEnabled(false);
    import_.Start(
        watch, Input{table_.rows, Choice()},
        [](const Input& in) { return csvimport::BuildRecords(in.rows, in.choice); },
        {.done = [this](std::vector<csvimport::ImportRecord> records) { ImportDone(records); }});
}

void TExcelImportForm::ImportDone(const std::vector<csvimport::ImportRecord>& records) {
    // The destination index is read again; if it is out of range, result_ keeps its zero counts,
    // yet imported_ is still set and the dialog still closes.
    const int d = RzComboBox6->currentIndex();
    if (d >= 0 && d < static_cast<int>(destinations_.size()))
        result_ = csvimport::MergeRecords(session_, destinations_[static_cast<std::size_t>(d)].Contacts(),
                                          records);
    imported_ = true;
    // The operation is ended before the dialog is enabled again and the count is shown.
    import_.End();
    setEnabled(true);
    shell_.MMessageBox(0, 0,
                       QStringLiteral("0=Количество загруженных контактов: ") +
                           QString::number(result_.added));
    accept();
}

void TExcelImportForm::ContinueBatch() {
    const csvimport::ImportChoice c = Choice();
    // In batch mode the surname chooser holds the text column, so its index becomes textColumn.
    const BatchChoice choice{c.columns.phone, c.columns.surname, c.rowOffset};
    // With no opener set, or one that finds no usable pair, the window warns and stays open.
    if (!batchOpener_ || !batchOpener_(table_.rows, choice)) {
        shell_.MMessageBox(0, 0,
                           QStringLiteral("0=Внимание! Подходящих данных для рассылки нет"));
        return;
    }
    accept();
}

void TExcelImportForm::reject() {
    // Escape and "Отмена" both come here, so neither closes the window while records are being
    // built.
    if (import_.Running()) return;
    QDialog::reject();
}
