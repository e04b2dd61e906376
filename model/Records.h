#pragma once
// Plain records filled and read by the reports, auto-send tasks and acts.
#include <QString>

// One row of the scheduled-messages report.
struct TTmC {
    QString ID_sch_mes;
    int ID_SMes = 0;  // index of the TSMessage in TSession::SMessages
    int Status = 0;
};

// An auto-send task.
struct TASM {
    QString ID;
    int Status = 0;
    QString DT;
    QString Delta;
    QString FN;
    QString C1;
    QString C2;
    QString C3;
    QString CDelta;
};

// A statistics row; its line in TSession::Stat is OpName + "-" + OpIntStat. Short texts.
struct TStat {
    QString OpName;
    QString OpStat;
    QString OpIntStat;
    QString Cnt;
    QString Cnt_SMS;
};

// An act row. Short texts.
struct TAct {
    QString No;
    QString sms_sent;
    QString ms;
    QString date_start;
    QString date_end;
};
