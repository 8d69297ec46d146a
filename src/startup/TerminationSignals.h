#pragma once
// A termination request from outside (SIGTERM from a service manager or `kill`, SIGINT from the
// terminal, SIGHUP when the session ends) ends the program the way its quit button does: the
// event loop is left, so that every recording stops and closes its files and playback stops
// before the process ends, and the log says which signal asked for it. A second such signal
// while that shutdown runs ends the process at once.

#include <QObject>

class QSocketNotifier;

// Catches the three signals while it exists; only one may exist at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    // On the main thread, once the handler has passed the signal's number on.
    void onSignal();

    QSocketNotifier* m_notifier = nullptr;
};
