#pragma once
// The first-start window: a welcome text, a link to the maker's web site, the check box
// "Больше не показывать это сообщение" and "Закрыть". Closing it with the box checked writes
// the empty marker file Data/fs of the program folder, so it is not shown again.
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    // The marker file: program folder + "/Data/fs".
    static QString MarkerPath();
    static bool ShouldShow();

    QCheckBox* DontShowAgain() const { return dontShow_; }
    QPushButton* CloseButton() const { return close_; }

signals:
    void linkClicked(const QString& url);  // the maker's web site

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RzButton1Click();
    QCheckBox* dontShow_ = nullptr;
    QPushButton* close_ = nullptr;
};
