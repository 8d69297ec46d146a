#pragma once
// The recovery of recordings that were interrupted (their journal lies beside the take): a
// thread over the takes' full names (stored form) that makes each whole in turn (TakeRecovery)
// over its own clip-database connection, and keeps what became of each for the caller to show.

#include "library/TakeRecovery.h"

#include <QStringList>
#include <QThread>

#include <atomic>
#include <vector>

class MediaRecoverer : public QThread {
    Q_OBJECT

public:
    explicit MediaRecoverer(const QStringList& fileNames, QObject* parent = nullptr);

    const QStringList& fileNames() const { return m_fileNames; }
    // What became of each take recovered or tried, in order; read once the thread finished.
    const std::vector<TakeRecovery>& results() const { return m_results; }

    // Set from the GUI thread to stop; read by the thread between takes.
    std::atomic<bool> cancel{false};

signals:
    // The fraction of the takes done, 0.0 to 1.0.
    void progressChanged(double progress);

protected:
    void run() override;

private:
    const QStringList m_fileNames;
    std::vector<TakeRecovery> m_results;
};
