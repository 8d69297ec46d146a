#pragma once
// The tape-creation job: one thread that writes the tape its record describes (see
// TapeCreatorParams.h) through the encoder and writer the record's codec and wrapping choose,
// with one black picture and one silent sound block serving every frame.
//
// The owner connects the signals, starts the thread and deletes it once it has finished; the
// signals reach the owner's thread through its event queue. The owner's thread touches the
// object only to cancel it. A job ends with exactly one of: fileMade (the tape is complete),
// sendError (with "directory exists", "file exists" or "failed to write file"), or nothing
// after a cancel. A cancelled job, and one whose encoder cannot be made, deletes every file and
// the folder it created; a job that fails part-way leaves the part written, closed. Nothing that
// existed before the job is ever written over or deleted.

#include "library/TapeCreatorParams.h"

#include <QString>
#include <QThread>

#include <atomic>

class TapeCreatorThread : public QThread {
    Q_OBJECT

public:
    TapeCreatorThread(const TapeCreatorParams& params, QObject* parent = nullptr);

    // Any thread; read before each frame and once after the last. A cancel that comes before the
    // job starts stops it before it creates anything.
    void cancel() { m_cancel.store(true); }

signals:
    void sendError(const QString& error);
    // After each frame written in the main pass: the frame's index over the frame count.
    void progressChanged(double progress);
    // The first file of the tape.
    void fileMade(const QString& filepath);

protected:
    void run() override;

private:
    const TapeCreatorParams m_params;
    std::atomic<bool> m_cancel{false};
};
