#pragma once
// The face every file writer shows the write manager: one object writes one recorded file set
// (the primary or the secondary recording of one encoder) for one open/close cycle.
//
// Calling order: open once, for insert writers optionally setInsertFrameInfo or seekToFrame,
// writeFrame per frame in frame order, getFileList at any time after open, close once. A false
// open or writeFrame is a failure of that file; the caller then closes it, and close leaves on
// disk a file that holds every frame written before the failure wherever the medium still
// takes the closing bytes. Writers report failures only through these results, never by
// throwing.
//
// A writer is used by one thread at a time (open and close on the write manager's thread,
// writeFrame on a pool thread chosen per frame, never two calls at once), so it has no lock.

#include "buffers/TessarayAudioFrameBuffer.h"
#include "encode/TessarayEncoderParams.h"
#include "utils/MediaCodes.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Media file kinds of the file lists (the media-file-type codes).
namespace TsyMediaFileType {
constexpr TessarayMediaFileType MOV = 0;
constexpr TessarayMediaFileType OPAtomAAF = 1;
constexpr TessarayMediaFileType OPAtomVideo = 2;
constexpr TessarayMediaFileType OPAtomAudio = 3;
constexpr TessarayMediaFileType DPXFolder = 6;
constexpr TessarayMediaFileType ARRIRAWFolder = 8;
constexpr TessarayMediaFileType OPAtomFolder = 9;
constexpr TessarayMediaFileType AVI = 10;
constexpr TessarayMediaFileType Folder = 12;
} // namespace TsyMediaFileType

struct WriterFileEntry {
    std::string path;
    TessarayMediaFileType type = 0;

    bool operator==(const WriterFileEntry&) const = default;
};

class TessarayMediaFileWriter {
public:
    virtual ~TessarayMediaFileWriter() = default;
    TessarayMediaFileWriter(const TessarayMediaFileWriter&) = delete;
    TessarayMediaFileWriter& operator=(const TessarayMediaFileWriter&) = delete;

    // Whether the writer takes pictures of that quality (`tiled` pictures when set).
    virtual bool supportsInput(bool /*tiled*/, TessarayQuality /*quality*/) { return true; }
    // Insert writers move to a frame of the recording they overwrite; others answer false.
    virtual bool seekToFrame(uint32_t /*frameOffset*/) { return false; }
    virtual bool setInsertFrameInfo(const TessarayTimecode& /*insertPoint*/) { return false; }

    // Why the writer cannot record takes of these settings, empty when it can: what its open
    // would refuse from the settings alone, asked before a recording is loaded.
    virtual std::string whyCannotRecord(const TessarayEncoderParams& /*params*/) const { return {}; }
    virtual bool open(const std::string& path, const TessarayEncoderParams& params) = 0;
    virtual void close() = 0;
    // Clears `files` and lists what the writer created.
    virtual void getFileList(std::vector<WriterFileEntry>& files) = 0;
    // `video` is the encoded picture (its used length counts); `audio` may be null.
    // `bytesWritten` gets the media bytes of the frame.
    virtual bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                            const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                            int32_t& bytesWritten) = 0;

protected:
    TessarayMediaFileWriter() = default;
};
