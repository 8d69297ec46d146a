#pragma once
// The encode manager of one encoder of a recording channel. It owns one thread, the encode
// thread, which takes the queued frames in order through the encoder's processing chain
// (burn-ins, LUT, down-conversion, the codec; stages run their workers in parallel on the
// thread pool) and hands each encoded frame, in queue order, to its write manager. Every
// outcome is reported through the channel's TessarayEncodeResultHandler.
//
// One encode manager serves one recording segment; all operations may be called from any
// thread. Destroying one whose thread still runs waits for that thread: close it first.

#include "capture/RecordParams.h"

#include "base/TessarayResult.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <memory>
#include <string>

class TessarayEncodeResultHandler;
class TessarayFrame;

class TessarayEncodeMgr {
public:
    // Frames the manager holds at once waiting to be encoded (queued or in its stages); one
    // queued beyond is dropped and reported. Pictures an encoder holds back while it codes
    // the next ones (its delay) are not waiting: they leave as it delivers them or at the stop.
    static constexpr size_t kQueueLimit = 30;

    virtual ~TessarayEncodeMgr() = default;
    TessarayEncodeMgr(const TessarayEncodeMgr&) = delete;
    TessarayEncodeMgr& operator=(const TessarayEncodeMgr&) = delete;

    // Starts the encode thread with these record parameters (an earlier thread of this object
    // is waited for first); 0. TSY_E_FAIL when the thread cannot be started, or has not begun
    // to run after several seconds (logged; it then ends as soon as it runs). The thread then
    // opens the write manager: when that fails, it ends at once and the handler hears
    // encodeMgrClosed.
    virtual TessarayResult open(const RecordParams& params) = 0;
    // Tells the thread to finish: frames already in the chain are encoded and written, then
    // the files are closed (with a drive flush when `flushDrive`). Returns at once.
    virtual void close(bool flushDrive) = 0;
    // Waits until the thread has ended.
    virtual void waitClosed() = 0;
    virtual bool isOpen() const = 0;
    // 0 when queued: the frame's id becomes this manager's running frame count. TSY_E_FAIL when
    // not open or closing; TSY_E_QUEUE_FULL when the queue is full (reported as
    // frameEncodeDropped with the frame's own id).
    virtual TessarayResult queueFrame(std::shared_ptr<TessarayFrame> frame) = 0;
    virtual TessarayResult stopPrimary() = 0;
    virtual TessarayResult stopSecondary() = 0;
    virtual TessarayResult pause() = 0;
    virtual TessarayResult seek(const TessarayTimecode& timecode) = 0;
    virtual TessarayResult setMasterFileName(const std::string& name) = 0;
    // Frames dropped because the queue was full.
    virtual uint64_t droppedFrames() const = 0;
    // Frames taken by queueFrame and not yet taken by the encoder: the frames kQueueLimit counts.
    virtual size_t queuedFrames() const = 0;

protected:
    TessarayEncodeMgr() = default;
};

// Builds the processing chain at once (its encoders are opened when this returns); the
// thread starts with open. Null, logged, when the chain cannot be set up (an encoder refuses
// its settings): such a manager could record nothing.
std::shared_ptr<TessarayEncodeMgr> createEncodeMgr(int64_t channelIndex, const RecordParams& params,
                                                   TessarayEncodeResultHandler* handler, int64_t encoderIndex,
                                                   const std::string& encoderName);
