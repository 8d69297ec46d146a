#pragma once
// The write manager of one encode manager: it writes every encoded frame to the primary file
// and, in redundant and rollover modes, the secondary file, each through the media file writer
// of the recording's wrapping format. It owns one writer thread; the two files of a frame are
// written at the same time on pool threads, and the next frame starts when both are done. It
// keeps the files' timecodes and take records, saves each closed file as a take in the clip
// database, and reports exactly one result per frame to the handler.

#include "base/TessarayResult.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <memory>
#include <string>

class TessarayFrame;

class TessarayWriteMgr {
public:
    // Frames the queue holds; writeFrame refuses more with TSY_E_QUEUE_FULL.
    static constexpr size_t kQueueLimit = 30;

    virtual ~TessarayWriteMgr() = default;
    TessarayWriteMgr(const TessarayWriteMgr&) = delete;
    TessarayWriteMgr& operator=(const TessarayWriteMgr&) = delete;

    // Starts the writer thread and waits until it has opened the files: 0 or the failure.
    // A manager is opened once.
    virtual TessarayResult open() = 0;
    // Writes every frame queued so far, closes the files and ends the thread; 0.
    virtual TessarayResult close(bool flushDrive) = 0;
    // 0 when queued; TSY_E_FAIL when not running; TSY_E_QUEUE_FULL when the queue is full.
    virtual TessarayResult writeFrame(std::shared_ptr<TessarayFrame> frame) = 0;
    virtual TessarayResult closePrimary() = 0;
    virtual TessarayResult closeSecondary() = 0;
    virtual TessarayResult seek(const TessarayTimecode& timecode) = 0;
    virtual TessarayResult setMasterFileName(const std::string& name) = 0;

protected:
    TessarayWriteMgr() = default;
};
