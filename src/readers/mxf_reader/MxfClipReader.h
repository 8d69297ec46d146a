#pragma once
// The MXF clip reader: one OP1a file as a clip, its picture, sound and data tracks as the header
// metadata describes them, where each frame's content package lies, the playout timecode, and
// the elements of any frame handed to a listener.
//
// Where the content packages lie comes from the OP1a package index, so that a file still being
// written reads every complete frame it holds.
//
// Function face: every failure, a damaged file included, gives false with a message; nothing
// throws out of it. One thread uses a clip at a time: reads share the file position.

#include "mxf/MxfFile.h"
#include "mxf/MxfTypes.h"
#include "mxf/Op1aPackageIndex.h"
#include "mxf/ReadWindow.h"
#include "readers/mxf_reader/MxfReaderRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mxf {
class HeaderMetadata;
}

class MxfClipReader {
public:
    MxfClipReader();
    ~MxfClipReader();
    MxfClipReader(const MxfClipReader&) = delete;
    MxfClipReader& operator=(const MxfClipReader&) = delete;

    // False, with error(), for a file that is not OP1a, has no essence, a track this clip
    // cannot describe, or no complete content package.
    bool open(const std::string& path);
    void close();
    const std::string& error() const { return m_error; }

    // The clip and its tracks; a track's index is the one the listener is given.
    const MXFClip& clip() const { return m_clip; }
    // Index of the first picture track; none without one.
    std::optional<size_t> pictureTrack() const;
    // Frames that can be read: the header metadata's duration, or fewer when the file holds
    // fewer complete content packages, or all it holds when the duration is not stated.
    uint32_t frameCount() const { return uint32_t(m_index.packageCount()); }
    // The material package's timecode, or one from 00:00:00:00 at the rounded frame rate.
    const TimecodeIndex& playoutTimecodeIndex() const { return m_playoutTimecodeIndex; }

    // Hands the elements of frame `frame` to the listener, in file order. False when the frame
    // is past the end or its content package cannot be read whole.
    bool readFrame(uint32_t frame, MXFReaderListener& listener);

private:
    bool describeTracks(const mxf::HeaderMetadata& metadata);
    bool readTimecode(const mxf::HeaderMetadata& metadata);
    struct AheadPicture;
    bool readPackage(uint32_t frame, MXFReaderListener& listener);
    // The first read of the package at `at`: all of it in one request, its head into the
    // window and the rest into the listener's picture buffer, when the listener takes the
    // picture and it starts where the last package's did; otherwise the head alone.
    void readPackageStart(uint32_t frame, int64_t at, int64_t end, AheadPicture& ahead);
    // Whether the keys in the window from the package start `at` lead to a picture element
    // whose stored bytes start at `pictureStart`.
    bool pictureStartsAt(int64_t at, int64_t pictureStart);
    // The clip track of an essence element key; none for other keys and unknown tracks.
    std::optional<uint32_t> elementTrack(const mxf::Key& key) const;
    bool fail(const std::string& message);

    std::unique_ptr<mxf::MxfFile> m_file;
    MXFClip m_clip;
    // In the order of the clip's tracks.
    std::vector<EssenceTrack> m_essenceTracks;
    uint32_t m_bodySid = 0;
    TimecodeIndex m_playoutTimecodeIndex;
    mxf::Op1aPackageIndex m_index;
    // The bytes of the package being read, reused from package to package.
    mxf::ReadWindow m_window;
    // The picture track whose element the last package read delivered first, and how far its
    // stored bytes were from the package start; 0 before any, or when too far for a head.
    uint32_t m_pictureTrack = 0;
    int64_t m_pictureOffset = 0;
    std::string m_error;
};

// Turns an AES3 data element (four-byte header, then eight four-byte subframes per sample) into
// interleaved little-endian PCM of `bitsPerSample` in place: the first `channels` channels.
// The PCM length; none when the element is malformed.
std::optional<uint32_t> convertAes3ToPcm(std::span<uint8_t> element, uint32_t channels, uint32_t bitsPerSample);
