#pragma once
// Cuts a recorded clip down to its frames from an in point to an out point, both included.
// With a destination the frames are copied packet by packet, without re-encoding, into a new
// file of the same wrapping format, codec and quality (ProRes frames padded to the profile's
// constant size with `cbr`); the source is never written. Without one the clip, which must be a
// QuickTime movie, is shortened in place by editing its tables: the edit is made on a copy beside
// the source, which then replaces it, so a failure leaves the source exactly as it was.
//
// Every failure ends the job with sendError and no fileMade: the clip cannot be opened ("failed
// to open input file"), the frames are not in the clip ("in and out points are outside the
// clip"), the destination names the source or an existing file ("cannot trim to source file",
// "output file already exists"), no writer opens ("failed to open writer"), a frame cannot be
// read, is larger than its packet or cannot be written ("failed to write file": the partial new
// file is deleted), the in-place edit fails ("failed to write file"), or the clip is not a movie
// of the QuickTime family for an in-place trim ("unsupported feature for that wrapping format").
// A cancelled copy also deletes its partial file.
//
// run() is the only code on the thread; the owner reads the signals through its event queue
// and may call cancel() from its own thread.

#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class TessarayMediaFileReader;

class TrimThread : public QThread {
    Q_OBJECT

public:
    TrimThread(const QString& sourcePath, const QString& destinationPath, bool cbr, uint32_t inFrame,
               uint32_t outFrame, QObject* parent = nullptr);

    void cancel() { m_cancel = true; }

signals:
    void sendError(QString error);
    void progressChanged(double progress);
    void fileMade(QString filepath);

protected:
    void run() override;

private:
    // The clip's reader; empty, with the error sent, when none opens it.
    std::shared_ptr<TessarayMediaFileReader> openSource(const std::string& source);
    void copyToNewFile();
    void trimInPlace();

    const QString m_sourcePath;
    const QString m_destinationPath;
    const bool m_cbr;
    const uint32_t m_inFrame;
    const uint32_t m_outFrame;
    std::atomic<bool> m_cancel{false};
};
