#pragma once
// " Параметры прокси-сервера": the proxy every request of the program goes through. Each
// field is stored into the session as soon as it changes (trimmed), so there is nothing to
// cancel: "Готово", Enter and Escape all just close the dialog.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

class TSession;

class TASetForm : public QDialog {
    Q_OBJECT
public:
    explicit TASetForm(TSession& session, QWidget* parent = nullptr);

    QLineEdit* RzEdit1() const { return user_; }      // "Имя пользователя :"
    QLineEdit* RzMaskEdit2() const { return pass_; }  // "Пароль пользователя:"
    QCheckBox* RzCheckBox1() const { return show_; }
    QLineEdit* RzEdit2() const { return server_; }  // "Имя  сервера:"
    QLineEdit* RzEdit3() const { return port_; }    // "Порт :"
    QPushButton* RzButton1() const { return done_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Store(QLineEdit* edit, QString& field);

    TSession& session_;
    QLineEdit* user_ = nullptr;
    QLineEdit* pass_ = nullptr;
    QCheckBox* show_ = nullptr;
    QLineEdit* server_ = nullptr;
    QLineEdit* port_ = nullptr;
    QPushButton* done_ = nullptr;
};
