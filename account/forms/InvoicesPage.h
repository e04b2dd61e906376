#pragma once
// The "Счета" section of the main window (page TabSheet7, header "Оплата и счета") with its
// inner page control RzPageControl4: the invoices (TabSheet13) with the order form ScrollBox6,
// and the acts (TabSheet14) with their totals and the bar chart Chart2.
//
// Owns the document menu PopupMenu7 of "Печать счета" and "Печать акта", the watched
// operations of ordering (Timer5) and recalling (Timer6) an invoice, and the main-menu command
// "Очистить историю счетов" (N27). Ordering follows the last balance and account check
// (ShellEvents::accountChecked): "Сформировать новый счет" is enabled only after one that
// succeeded. Documents are written into the program folder's Data/Acts under names made safe
// from the service's data (account/InvoiceDocuments.h).
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <optional>

#include "model/LineList.h"
#include "service/ServiceCall.h"
#include "ui/SectionPage.h"
#include "ui/Shell.h"
#include "ui/WatchedOperation.h"

class QChart;
class QChartView;
class TInvoice;
class TSession;

namespace ui {
class ReportList;
}

class InvoicesPage : public ui::SectionPage {
    Q_OBJECT
public:
    InvoicesPage(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    // The commands of PopupMenu7 (and the buttons themselves, None).
    enum class Print { None, Pdf, Word, Html };

    QTabWidget* RzPageControl4() const { return pages_; }
    QMenu* PopupMenu7() const { return documentMenu_; }
    QTimer* Timer5() const { return order_.Timer(); }
    QTimer* Timer6() const { return recall_.Timer(); }

    // --- invoices ---
    ui::ReportList* RzListView7() const { return invoiceList_; }
    QLabel* InvoicesPlaceholder() const { return noInvoices_; }
    QPushButton* RzButton33() const { return contract_; }  // "Договор"
    QPushButton* RzButton26() const { return newInvoice_; }  // "Сформировать новый счет"
    QLabel* RzPanel67() const { return tariff_; }            // the tariff
    QPushButton* RzButton32() const { return pay_; }           // "Оплатить"
    QToolButton* RzButton30() const { return printInvoice_; }  // "Печать счета"
    QPushButton* RzButton28() const { return recallButton_; }  // "Отозвать заказанный счет"
    QGroupBox* InvoiceDetails() const { return invoiceDetails_; }
    QLabel* RzLabel48() const { return invoiceNo_; }
    QLabel* RzLabel50() const { return invoiceText_; }
    QLabel* RzLabel52() const { return invoiceDate_; }
    QLabel* RzLabel54() const { return invoiceSumm_; }
    // The order form.
    QScrollArea* ScrollBox6() const { return orderForm_; }
    QLineEdit* RzEdit4() const { return email_; }
    QComboBox* RzComboBox2() const { return quantity_; }
    QLineEdit* RzEdit5() const { return price_; }
    QLabel* RzPanel61() const { return sum_; }
    QPushButton* RzButton27() const { return orderButton_; }  // "Заказать счет"
    QPushButton* RzButton29() const { return cancelOrder_; }  // "Отмена"

    // --- acts ---
    ui::ReportList* RzListView11() const { return actList_; }
    QLabel* ActsPlaceholder() const { return noActs_; }
    QToolButton* RzMenuButton2() const { return printAct_; }  // "Печать акта"
    QGroupBox* ActDetails() const { return actDetails_; }
    QLabel* ActNo() const { return actNo_; }
    QLabel* ActSms() const { return actSms_; }
    QLabel* ActSum() const { return actSum_; }
    QLabel* ActDate() const { return actDate_; }
    QGroupBox* Infographics() const { return infographics_; }
    QChart* Chart2() const { return chart_; }
    QLabel* ActsCount() const { return actsCount_; }  // "Актов (ед.) :"
    QLabel* ActsSum() const { return actsSum_; }      // "Сумма (руб.) :"
    QLabel* ActsSms() const { return actsSms_; }      // "СМС (ед.) :"
    QDateEdit* RzDateTimeEdit2() const { return from_; }
    QDateEdit* RzDateTimeEdit3() const { return to_; }

    // Fills the invoice list from the session (one row per number) and marks the acts for
    // listing again. Returns the number of rows.
    int ShowInvoices();
    // Fills the act list (date filter of the two pickers), the totals and the chart.
    int ShowActs();
    void TabSheet7Show();
    void TabSheet13Show();
    void TabSheet14Show();
    // The selected invoice's details and the buttons that act on it.
    void RzListView7Click();
    // The selected act's details, the totals and the chart.
    void RzListView11Click();

    void RzButton26Click();  // "Сформировать новый счет": the order form
    void RzComboBox2Change();
    void RzEdit4Change();
    void RzButton27Click();  // "Заказать счет": the question, then the order on a worker
    void RzButton29Click();  // "Отмена"
    void RzButton28Click();  // "Отозвать заказанный счет": the question, then the recall
    void RzButton32Click();  // "Оплатить": the payment page of the selected invoice
    void RzButton33Click();  // "Договор"
    // Prints the selected invoice or act, by the active inner page.
    void RzButton30Click(Print command);
    void N27Click();  // "Очистить историю счетов"

    // The selected invoice (null with none).
    TInvoice* SelectedInvoice() const;
    // The price of one SMS the order form shows now.
    double Price() const { return priceValue_; }
    bool OrderRunning() const { return order_.Running(); }
    bool RecallRunning() const { return recall_.Running(); }
    // The transport of the order and recall requests (the web request library unless set).
    void SetTransport(service::Post post) { post_ = std::move(post); }

private:
    QWidget* BuildInvoicesSheet();
    QWidget* BuildActsSheet();
    QWidget* BuildOrderForm(QWidget* parent);
    void ShowOrderForm(bool on);
    void ShowNoInvoiceDetails();
    void OrderDone(std::optional<int> number, int quantity, double sum, double price);
    void RecallDone(bool recalled, const QString& number);
    void PrintInvoice(Print command);
    void PrintAct(Print command);
    void ShowPrintError(bool word);
    void OpenDocument(const QString& path);

    TSession& session_;
    ui::Shell& shell_;
    QTabWidget* pages_ = nullptr;
    QMenu* documentMenu_ = nullptr;

    ui::ReportList* invoiceList_ = nullptr;
    QLabel* noInvoices_ = nullptr;
    QWidget* noInvoicesNote_ = nullptr;
    QPushButton* contract_ = nullptr;
    QPushButton* newInvoice_ = nullptr;
    QLabel* tariff_ = nullptr;
    QPushButton* pay_ = nullptr;
    QToolButton* printInvoice_ = nullptr;
    QPushButton* recallButton_ = nullptr;
    QGroupBox* invoiceDetails_ = nullptr;
    QLabel* invoiceNo_ = nullptr;
    QLabel* invoiceText_ = nullptr;
    QLabel* invoiceDate_ = nullptr;
    QLabel* invoiceSumm_ = nullptr;
    QScrollArea* orderForm_ = nullptr;
    QLineEdit* email_ = nullptr;
    QComboBox* quantity_ = nullptr;
    QLineEdit* price_ = nullptr;
    QLabel* sum_ = nullptr;
    QPushButton* orderButton_ = nullptr;
    QPushButton* cancelOrder_ = nullptr;

    ui::ReportList* actList_ = nullptr;
    QLabel* noActs_ = nullptr;
    QToolButton* printAct_ = nullptr;
    QGroupBox* actDetails_ = nullptr;
    QLabel* actNo_ = nullptr;
    QLabel* actSms_ = nullptr;
    QLabel* actSum_ = nullptr;
    QLabel* actDate_ = nullptr;
    QGroupBox* infographics_ = nullptr;
    QChart* chart_ = nullptr;
    QChartView* chartView_ = nullptr;
    QLabel* actsCount_ = nullptr;
    QLabel* actsSum_ = nullptr;
    QLabel* actsSms_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;

    bool accountChecked_ = false;  // the last balance and account check succeeded
    bool actsStale_ = true;        // the act list is to be filled again when shown
    LineList priceTable_;
    double priceValue_ = 0;
    bool cleaningEmail_ = false;
    service::Post post_;
    ui::WatchedOperation<std::optional<int>> order_{this, session_, &shell_, "Timer5"};
    ui::WatchedOperation<bool> recall_{this, session_, &shell_, "Timer6"};
};
