#pragma once
// The loader window and the application's main window: it owns the one TSession, checks the
// helper files of Dll/, loads the session file with a progress line, asks for the start
// password when one is set, then fades out and hands over to the main window TForm1, which
// stays on top of it (hidden) for the rest of the run. Ending the loader ends the program:
// programEnd() carries the exit code and main() quits the event loop with it.
//
// Load state: 0 loading, -1 loaded, -2 failed.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <memory>

class TForm1;
class TSession;
class TTranslit;

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    TSession& Session() const { return *session_; }
    TTranslit& Translit() const { return *translit_; }
    // The main window to hand over to; set before the loader is shown.
    void SetMainWindow(TForm1* form) { form1_ = form; }
    int LoadState() const { return loadState_; }

    QLabel* RzLabel1() const { return status_; }
    QFrame* RzPanel7() const { return passwordRow_; }
    QLineEdit* RzMaskEdit1() const { return password_; }
    QCheckBox* RzCheckBox6() const { return showPassword_; }
    QTimer* Timer1() const { return timer1_; }
    QLabel* RzLabel2() const { return tagline_; }  // "Программа для отправки СМС и ..."

    // The three label states of Timer1: green hands over, red ends the program.
    static QColor Green();
    static QColor Red();
    static QColor Navy();

    // Hides the loader and reports the end of the program (once).
    void EndProgram(int exitCode);

signals:
    void programEnd(int exitCode);
    void mainWindowShown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormActivate();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void RzMaskEdit1Change();
    void RzCheckBox6Click();
    void SetLabel(const QString& text, const QColor& colour);
    QColor LabelColour() const;
    void FadeOutAndHandOver();
    // "Wait 1 second and enable Timer1" after the label turned green or red.
    void EnableTimer1AfterWait();

    std::unique_ptr<TSession> session_;
    std::unique_ptr<TTranslit> translit_;
    TForm1* form1_ = nullptr;
    int loadState_ = 0;
    bool ended_ = false;
    bool stateSettled_ = false;  // the wait after the last green or red state is over
    bool handingOver_ = false;   // the fade to the main window has begun
    QLabel* tagline_ = nullptr;
    QLabel* status_ = nullptr;
    QFrame* passwordRow_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* showPassword_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
    QTimer* timer3_ = nullptr;
    QTimer* fade_ = nullptr;
    int timer2Tag_ = 0;
};
