#pragma once
// Rewraps ProRes QuickTime takes into new QuickTime files whose video samples all have one
// size: the conversion from variable to constant bit rate. The pictures are copied, never
// decoded: each sample is followed by zero filler up to the size the ProRes codec gives for the
// take's quality and frame size. Sound, timecode and captions are copied with the pictures.
//
// The takes are full names in the clip database's stored form, one new file per take in the
// output folder (see RewrapOutputName.h). A take is only ever read; an output name that exists
// already is refused, never written over. A take that cannot be rewrapped whole (not a ProRes
// movie, a picture that cannot be read or is larger than the constant size, a file that cannot
// be made) is reported with "failed to rewrap " and its path, and what was written of it is
// removed, so that no partial copy is ever taken for a finished one; the next take follows. A
// write failure (a full disk) ends the whole run. A take ended early by cancel current or
// cancel all is closed with the frames written so far and reported as finished.
//
// The interface thread pauses, cancels the current take or stops; the run waits on an event
// while paused, reading and writing nothing.

#include "base/TessarayCritSec.h"
#include "base/TessarayEvent.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <deque>
#include <string>

class RewraperThread : public QThread {
    Q_OBJECT

public:
    RewraperThread(const QStringList& files, const QString& outputFolder, QObject* parent = nullptr);

    // Cancel all: the current take is closed and reported, no further take starts.
    void stop();
    bool isStopped() const { return m_stopped; }
    // Pauses or resumes; the new state.
    bool togglePause();
    bool isPaused() const { return m_paused; }
    // Ends the current take; the next one follows.
    void cancelCurrent();

signals:
    // The fraction of all frames done, 0.0 to 1.0.
    void progressChanged(double progress);
    void currentFileChanged(QString path);
    void sendError(QString message);
    void fileRewraped(QString newPath, QString oldPath);

protected:
    void run() override;

private:
    enum class Outcome { Done, Failed, RunEnds };
    Outcome rewrapFile(const std::string& source, uint32_t& done, uint32_t total);
    // Holds while paused. With `untilCancelled`, a cancel of the current take also ends the wait.
    void waitWhilePaused(bool untilCancelled);
    bool cancelRequested();

    std::deque<std::string> m_files;
    const std::string m_outputFolder;
    TessarayCritSec m_lock; // guards m_cancelCurrentRequested
    bool m_cancelCurrentRequested = false;
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_paused{false};
    TessarayEvent m_wake; // set on every change of the flags
};
