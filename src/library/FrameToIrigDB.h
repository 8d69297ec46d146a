#pragma once
// The IRIG time of day of every recorded frame, kept in a small SQLite file beside the media
// file (the media file cannot hold it): the recorder writes one row per frame, a player looks
// frames up. Every operation of every instance runs under one process-wide lock.

#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <memory>
#include <string>

class FrameToIrigDB {
public:
    enum Mode : int32_t { kWrite = 0, kRead = 1 };

    // A database that is not open yet.
    static std::unique_ptr<FrameToIrigDB> create();

    virtual ~FrameToIrigDB() = default;
    // Write mode starts a new file, deleting an older one at the path, but refuses a path that
    // another open instance is writing (two recordings whose names differ only in extension
    // share a side file). Read mode needs the file. False, logged, on failure.
    virtual bool open(const std::string& path, Mode mode) = 0;
    virtual void close() = 0;
    // Adds the row of a frame; false in read mode, for a value that is not IRIG, or for a frame
    // already stored (logged).
    virtual bool insert(uint32_t frame, uint32_t absoluteFrame, const TessarayTimecode& irig) = 0;
    // The row of a frame: its absolute timecode frame count and its IRIG time (frames 0, month
    // and day from the day of the year); false, without a log, when the frame has none.
    virtual bool select(uint32_t frame, uint32_t& absoluteFrame, TessarayTimecode& irig) = 0;
};
