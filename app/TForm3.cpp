/*
 * The loader window shows the logo, checks the required libraries, reads the session file and
 * reports the state in a coloured status label, then either ends the program or fades out and
 * hands over to the main window. Control runs FormActivate, then after one second Timer3, which
 * loads; Timer2 animates dots until loadState_ leaves 0 (-1 loaded, -2 failed). The label colour
 * is the shared state. Green or red set through EnableTimer1AfterWait lets Timer1 act after a
 * wait; navy means the start password is awaited. Red ends with code 1, and green fades and calls
 * ShowFromLoader.
 */
#include "app/TForm3.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>

#include "app/AppTitle.h"
#include "app/FirstActivation.h"
#include "app/Pictures.h"
#include "app/TForm1.h"
#include "messaging/TTranslit.h"
#include "model/DateTime.h"
#include "model/Notices.h"
#include "model/ProgramFolder.h"
#include "model/StartPassword.h"
#include "model/TSession.h"
#include "model/Version.h"
#include "ui/ProgressPanel.h"

namespace {

// The same height is added to the fixed window height when Timer2Timer reveals the password row.
constexpr int kPasswordRowHeight = 29;
constexpr int kMinWidth = 460;  // the window grows to fit its texts in any font
constexpr int kMinHeight = 170;
constexpr int kStateWaitMs = 1000;  // how long a green or red state shows before Timer1 acts

}  // namespace

// Timer1Timer and RzMaskEdit1Change compare the label colour exactly against these, so every state
// colour must be set from these functions through SetLabel.
QColor TForm3::Green() { return QColor(0x00, 0x80, 0x00); }
QColor TForm3::Red() { return QColor(0xFF, 0x00, 0x00); }
QColor TForm3::Navy() { return QColor(0x00, 0x00, 0x80); }

TForm3::TForm3(QWidget* parent) : QWidget(parent), session_(std::make_unique<TSession>()) {
    setObjectName(QStringLiteral("Form3"));
    TSession& s = *session_;
    s.Ver = version::Text();
    s.Date = datetime::Now();
    if (s.Balance.isEmpty()) s.Balance = QStringLiteral("0");
    app::SetTitle(QStringLiteral("Vestrel v.") + s.Ver);
    setWindowTitle(app::Title());
    setWindowIcon(QIcon(pictures::Logo(64)));

    translit_ = std::make_unique<TTranslit>();
    // Error texts of the session file go to a plain message window, shown on the main thread
    // whichever thread saved.
    s.OnError = [this](const QString& message) {
        // With AutoConnection the box is shown directly on the main thread and queued to it from
        // any other thread. It has no parent window.
        QMetaObject::invokeMethod(
            this, [message] { QMessageBox::warning(nullptr, app::Title(), message); },
            Qt::AutoConnection);
    };

    // A left-over of an interrupted program update.
    QFile::remove(paths::ProgramFolder() + QStringLiteral("/tmp.exe"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 8);
    auto* top = new QHBoxLayout;
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setPixmap(pictures::Logo(72));
    top->addWidget(logo, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(QStringLiteral("Vestrel"), this);
    QFont big = name->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 2);
    name->setFont(big);
    name->setStyleSheet(QStringLiteral("color: #1F3A68;"));
    texts->addWidget(name);
    tagline_ =
        new QLabel(QStringLiteral("Программа для отправки СМС и создания СМС рассылок"), this);
    tagline_->setObjectName(QStringLiteral("RzLabel2"));
    texts->addWidget(tagline_);
    texts->addWidget(new QLabel(QStringLiteral("Версия ") + s.Ver, this));
    texts->addStretch(1);
    top->addLayout(texts, 1);
    layout->addLayout(top, 1);

    passwordRow_ = new QFrame(this);
    passwordRow_->setObjectName(QStringLiteral("RzPanel7"));
    passwordRow_->setFixedHeight(kPasswordRowHeight);
    auto* row = new QHBoxLayout(passwordRow_);
    row->setContentsMargins(0, 0, 0, 0);
    auto* passwordCaption = new QLabel(QStringLiteral("Пароль:"), passwordRow_);
    row->addWidget(passwordCaption);
    password_ = new QLineEdit(passwordRow_);
    password_->setObjectName(QStringLiteral("RzMaskEdit1"));
    passwordCaption->setBuddy(password_);  // the field's accessible name
    password_->setEchoMode(QLineEdit::Password);
    row->addWidget(password_, 1);
    showPassword_ = new QCheckBox(QStringLiteral(" Показать пароль"), passwordRow_);
    showPassword_->setObjectName(QStringLiteral("RzCheckBox6"));
    row->addWidget(showPassword_);
    passwordRow_->hide();
    layout->addWidget(passwordRow_);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("RzLabel1"));
    status_->setText(QStringLiteral("Загрузка данных"));
    layout->addWidget(status_);
    // The widest text decides the width; the password row, hidden now, adds its height later.
    const QSize hint = sizeHint();
    // For example, a hint 380 wide gives a width of 460; a hint 520 wide keeps 520.
    setFixedSize(std::max(kMinWidth, hint.width()), std::max(kMinHeight, hint.height()));

    connect(password_, &QLineEdit::textChanged, this, [this] { RzMaskEdit1Change(); });
    connect(showPassword_, &QCheckBox::toggled, this, [this] { RzCheckBox6Click(); });

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(500);
    connect(timer2_, &QTimer::timeout, this, [this] { Timer2Timer(); });
    timer3_ = new QTimer(this);
    timer3_->setObjectName(QStringLiteral("Timer3"));
    timer3_->setInterval(500);
    connect(timer3_, &QTimer::timeout, this, [this] { Timer3Timer(); });
    fade_ = new QTimer(this);
    fade_->setInterval(100);
    new FirstActivation(this, [this] { FormActivate(); });
}

TForm3::~TForm3() = default;

// A user close ends with code 1 after a failed load and 0 otherwise; ended_ stops EndProgram from
// emitting programEnd a second time.
void TForm3::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (!ended_) {
        ended_ = true;
        emit programEnd(loadState_ == -2 ? 1 : 0);
    }
}

// Runs at most once; stopping the timers keeps any queued tick from acting after the end.
void TForm3::EndProgram(int exitCode) {
    if (ended_) return;
    ended_ = true;
    timer1_->stop();
    timer2_->stop();
    timer3_->stop();
    hide();
    emit programEnd(exitCode);
}

void TForm3::FormActivate() {
    // A non-empty result lists what is missing and ends with code 2; the text is shown only if
    // form1_ is already set.
    const QString missing = session_->CheckDlls();
    if (!missing.isEmpty()) {
        if (form1_) form1_->MMessageBox(2, 0, missing);
        EndProgram(2);
        return;
    }
    loadState_ = 0;
    // The ended_ check covers a window closed during the one-second delay.
    QTimer::singleShot(1000, this, [this] {
        if (ended_) return;
        timer3_->start();
        QApplication::processEvents();
        timer1_->start();
    });
}

void TForm3::Timer3Timer() {
    timer3_->stop();
    TSession& s = *session_;
    s.OnLoadProgress = [this](const QString& text) { ui::IndicateLoading(status_, text); };
    s.OnLoadTick = [this] { ui::IndicateLoading(status_, QString()); };
    // The load blocks the event loop; the two callbacks repaint status_ meanwhile and are cleared
    // right after, so later loads do not touch this label. A result of -1 becomes the failed state
    // -2; anything else counts as loaded.
    const int result = s.Load(paths::SessionsFolder(), 0);
    s.OnLoadProgress = nullptr;
    s.OnLoadTick = nullptr;
    s.LoadSMSCs();
    loadState_ = result == -1 ? -2 : -1;
    qInfo("vestrel: session %s", loadState_ == -1 ? "loaded" : "failed to load");
    // The main window learns of the session only on success, which is what allows saving to begin.
    if (loadState_ == -1 && form1_) form1_->SessionLoaded();
    timer2Tag_ = 0;
    timer2_->start();
}

void TForm3::Timer2Timer() {
    if (loadState_ >= 0) {
        // The tag cycles 0..69 on 500 ms ticks: ticks 1 to 69 each add a dot, and the 70th wraps
        // to 0 and resets the text, so the cycle takes 35 s.
        timer2Tag_ = timer2Tag_ >= 69 ? 0 : timer2Tag_ + 1;
        if (timer2Tag_ == 0)
            status_->setText(QStringLiteral("Загрузка данных"));
        else
            status_->setText(status_->text() + u'.');
        return;
    }
    timer2_->stop();
    if (loadState_ == -1) {
        SetLabel(QStringLiteral("Данные загружены"), Green());
        notices::FillStandard(notices::List());
        // With a start password, Timer1 is not enabled here; the label stays navy until
        // RzMaskEdit1Change unlocks it.
        if (startpassword::AskedAtStart(session_->PrgPswd)) {
            setFixedSize(width(), height() + kPasswordRowHeight);
            passwordRow_->show();
            SetLabel(QStringLiteral("Введите пароль для запуска программы"), Navy());
            password_->setFocus();
            return;
        }
    } else {
        SetLabel(QStringLiteral("Ошибка при запуске программы"), Red());
    }
    EnableTimer1AfterWait();
}

void TForm3::EnableTimer1AfterWait() {
    // While stateSettled_ is false, Timer1 ticks return at once, so a state shows for the full
    // wait.
    stateSettled_ = false;
    QTimer::singleShot(kStateWaitMs, this, [this] {
        if (ended_ || handingOver_) return;
        stateSettled_ = true;
        // Timer1 runs from the first activation; the tick that fell due during the wait acts
        // now. Restarting it instead would delay the hand-over by its interval.
        if (timer1_->isActive())
            Timer1Timer();
        else
            timer1_->start();
    });
}

void TForm3::RzMaskEdit1Change() {
    // Typing counts only after a successful load and before the label turns green; after success
    // the field is read-only as well.
    if (loadState_ != -1 || LabelColour() == Green()) return;
    if (!startpassword::Unlocks(session_->PrgPswd, password_->text())) return;
    SetLabel(QStringLiteral("Авторизация успешна"), Green());
    password_->setReadOnly(true);
    EnableTimer1AfterWait();
}

void TForm3::RzCheckBox6Click() {
    password_->setEchoMode(showPassword_->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void TForm3::SetLabel(const QString& text, const QColor& colour) {
    status_->setText(text);
    QPalette pal = status_->palette();
    pal.setColor(QPalette::WindowText, colour);
    status_->setPalette(pal);
}

QColor TForm3::LabelColour() const { return status_->palette().color(QPalette::WindowText); }

// A navy label matches neither branch, so Timer1 keeps ticking without acting while the password
// is awaited.
void TForm3::Timer1Timer() {
    // A state acts once its wait is over, and the hand-over happens once.
    if (!stateSettled_ || handingOver_) return;
    const QColor colour = LabelColour();
    if (colour == Red()) {
        EndProgram(1);
    } else if (colour == Green()) {
        handingOver_ = true;
        timer1_->stop();
        FadeOutAndHandOver();
    }
}

void TForm3::FadeOutAndHandOver() {
    // The offscreen platform has no window opacity; the fade keeps its timing there.
    const bool canFade = QGuiApplication::platformName() != QLatin1String("offscreen");
    // Opacity falls by 10 every 100 ms, from 240 down to 10; the 25th tick reaches 0 and hands
    // over, about 2.5 s in all.
    int opacity = 250;
    if (canFade) setWindowOpacity(opacity / 255.0);
    // Dropping earlier connections keeps a repeated call from attaching a second counter to the
    // same timer.
    disconnect(fade_, nullptr, this, nullptr);
    // The counter is captured by value, and mutable lets the lambda keep decrementing its own
    // copy.
    connect(fade_, &QTimer::timeout, this, [this, opacity, canFade]() mutable {
        opacity -= 10;
        if (opacity > 0) {
            if (canFade) setWindowOpacity(opacity / 255.0);
            return;
        }
        fade_->stop();
        hide();
        // The main window is shown before mainWindowShown is emitted.
        if (form1_) form1_->ShowFromLoader();
        emit mainWindowShown();
    });
    fade_->start();
}
