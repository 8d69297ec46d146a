#pragma once
// What every insert-edit writer does alike: it opens a recording already on disk, refuses at open
// (with the reason logged, before a byte is written) one that cannot take the insert, and
// overwrites its frames in place from an insert point counted from the recording's start
// timecode. Nothing is appended.

#include "writers/TessarayMediaFileWriter.h"

#include <string>

class TessarayInsertWriter : public TessarayMediaFileWriter {
public:
    // Reads the recording at `path` and checks it against the insert's settings; false, with the
    // reason logged, for one that cannot take the insert. Nothing is written until the first
    // writeFrame.
    bool open(const std::string& path, const TessarayEncoderParams& params) final;
    // Sets the frame the next writeFrame overwrites; false while no recording is open.
    bool seekToFrame(uint32_t frameOffset) final;
    // The insert point's frame count less the recording's start timecode, as an unsigned
    // difference (a point before the start lands past the end, where writeFrame refuses).
    bool setInsertFrameInfo(const TessarayTimecode& insertPoint) final;

protected:
    // `kind` names the recordings in the log ("DPX", "MOV" ...).
    explicit TessarayInsertWriter(const char* kind) : m_kind(kind) {}

    // Reads the recording at m_path for the insert of m_params; false, with `why`, for one that
    // cannot take it. close() follows a refusal.
    virtual bool describe(std::string* why) = 0;
    virtual const TessarayTimecode& startTimecode() const = 0;
    // Follows m_frame to a new current frame (the sound position, a coder's insert point).
    virtual void frameMoved() {}

    bool m_open = false;
    std::string m_path;
    TessarayEncoderParams m_params;
    uint32_t m_frame = 0;

private:
    const char* m_kind;
};
