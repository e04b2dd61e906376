#pragma once
// Turns SIGTERM and SIGINT into a Qt signal on the main thread (self-pipe: the handler only
// writes the signal number into a socket that a QSocketNotifier watches), so the program can
// save and end as if its window had been closed.
#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;  // restores the default handlers

    bool Installed() const { return notifier_ != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void Drain();
    QSocketNotifier* notifier_ = nullptr;
};
