#pragma once
// One MXF OP1a file as a clip: its picture, sound and data tracks as the header metadata
// describes them, where each frame's content package lies, the playout timecode, and the
// elements of any frame handed to a listener.
//
// Where the content packages lie comes from the index table segments of every partition and,
// past what they cover, from a walk over the essence, so that a file still being written (open
// header partition, no footer, index only in body partitions, or none) reads every complete
// frame it holds. Index entries that do not land on a content package end the indexed part.
//
// Function face: every failure, a damaged file included, gives false with a message; nothing
// throws out of it. One thread uses a clip at a time: reads share the file position.

#include "mxf/MxfFile.h"
#include "mxf/MxfTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mxf {
class HeaderMetadata;
struct Partition;
}

enum class MxfTrackKind { Picture, Sound, Data };

struct MxfClipTrack {
    MxfTrackKind kind = MxfTrackKind::Picture;
    // Of the material package track.
    mxf::Rational editRate{0, 0};
    // Bytes 12 to 15 of the track's element keys (the file package track's TrackNumber).
    uint32_t elementNumber = 0;
    mxf::Ul essenceContainer{};
    mxf::Ul pictureCoding{};
    // Pictures.
    uint32_t storedWidth = 0;
    uint32_t storedHeight = 0;
    uint32_t displayWidth = 0;
    uint32_t displayHeight = 0;
    uint8_t frameLayout = 0; // 0 full frame
    uint32_t componentDepth = 0;
    // Bytes before the image in every picture element.
    uint32_t imageStartOffset = 0;
    // Sound.
    mxf::Rational samplingRate{0, 0};
    uint32_t channelCount = 0;
    uint32_t bitsPerSample = 0;
};

// A timecode as the file states it: a frame count at a rounded base.
struct MxfTimecode {
    uint16_t base = 0;
    bool dropFrame = false;
    int64_t startFrames = 0;
};

// Receives the elements of one content package.
class MxfElementListener {
public:
    virtual ~MxfElementListener() = default;
    // Whether the element of clip track `track` is wanted; unwanted ones are skipped unread.
    virtual bool accept(size_t track) = 0;
    // Memory for `size` bytes of the element of `track`; null fails the read.
    virtual uint8_t* buffer(size_t track, uint32_t size) = 0;
    // The element's bytes, in the memory `buffer` gave (image start offset removed, AES3
    // sound converted to PCM). False fails the read.
    virtual bool receive(size_t track, std::span<uint8_t> element) = 0;
};

class MxfClip {
public:
    MxfClip();
    ~MxfClip();
    MxfClip(const MxfClip&) = delete;
    MxfClip& operator=(const MxfClip&) = delete;

    // False, with error(), for a file that is not OP1a, has no essence, a track this clip
    // cannot describe, or no complete content package.
    bool open(const std::string& path);
    void close();
    const std::string& error() const { return m_error; }

    const std::vector<MxfClipTrack>& tracks() const { return m_tracks; }
    // Index of the first picture track; none without one.
    std::optional<size_t> pictureTrack() const;
    mxf::Rational frameRate() const { return m_frameRate; }
    // Frames that can be read: the header metadata's duration, or fewer when the file holds
    // fewer complete content packages, or all it holds when the duration is not stated.
    uint32_t frameCount() const { return uint32_t(m_packages.size()); }
    // The material package's timecode, or one from 0 at the rounded frame rate.
    const MxfTimecode& playoutTimecode() const { return m_timecode; }

    // Hands the elements of frame `frame` to the listener, in file order. False when the frame
    // is past the end or its content package cannot be read whole.
    bool readFrame(uint32_t frame, MxfElementListener& listener);

private:
    bool describeTracks(const mxf::HeaderMetadata& metadata);
    void readTimecode(const mxf::HeaderMetadata& metadata);
    bool buildIndex(const std::vector<mxf::Partition>& partitions);
    void walkPackages(int64_t from);
    // The end of the content package at `position` (the next package's start, or the end of
    // what the file holds); the essence elements it holds in *elements. None when the package
    // is not whole.
    std::optional<int64_t> packageEnd(int64_t position, size_t* elements);
    bool isPackageStart(int64_t position);
    bool endsPackage(const mxf::Key& key) const;
    bool fail(const std::string& message);

    std::unique_ptr<mxf::MxfFile> m_file;
    std::vector<MxfClipTrack> m_tracks;
    mxf::Rational m_frameRate{0, 0};
    // -1 when the header metadata does not state it.
    int64_t m_duration = -1;
    uint32_t m_bodySid = 0;
    MxfTimecode m_timecode;
    // The key that starts every content package, and the elements of the first one.
    mxf::Key m_startKey{};
    size_t m_packageElements = 0;
    int64_t m_fileSize = 0;
    // File position of each frame's content package.
    std::vector<int64_t> m_packages;
    std::string m_error;
};

// Turns an AES3 data element (four-byte header, then eight four-byte subframes per sample) into
// interleaved little-endian PCM of `bitsPerSample` in place: the first `channels` channels.
// The PCM length; none when the element is malformed.
std::optional<uint32_t> convertAes3ToPcm(std::span<uint8_t> element, uint32_t channels, uint32_t bitsPerSample);
