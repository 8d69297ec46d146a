#pragma once
// The recovery of recordings that were interrupted (their journal lies beside the media file):
// a thread over the media files' full names. This system writes every frame it records into the
// file as it goes, so there is nothing to rebuild: the thread ends as soon as it starts, and
// the caller's end-of-recovery handling (a fresh look at the folder's takes) is all there is.

#include <QStringList>
#include <QThread>

#include <atomic>

class MediaRecoverer : public QThread {
    Q_OBJECT

public:
    explicit MediaRecoverer(const QStringList& fileNames, QObject* parent = nullptr);

    const QStringList& fileNames() const { return m_fileNames; }

    // Set from the GUI thread to stop; read by the thread between files.
    std::atomic<bool> cancel{false};

signals:
    // The fraction of the files done, 0.0 to 1.0.
    void progressChanged(double progress);

protected:
    void run() override;

private:
    const QStringList m_fileNames;
};
