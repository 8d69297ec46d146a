#pragma once
// The media import layer the helper's container readers read through: a file opened with its
// container, title and stream descriptions, and per stream a handle that decodes pictures to
// 8-bit 4:2:2 "UYVY" (bytes Cb Y0 Cr Y1) at the coded size, or audio to interleaved
// little-endian PCM. Built over FFmpeg's libavformat and libavcodec.
//
// Numbers are the readers' own:
//  - container types: 0 elementary stream, 2 PVA, 3 MPEG-1 system, 4 MPEG-2 program, 5 MPEG-2
//    transport, 6 MXF, 7 MP4 (QuickTime movies too), 8 AVI, 9 Matroska, 10 ASF, -1 anything else;
//  - stream types: 1 to 128 video (2 MPEG-1, 3 MPEG-2, 4 MPEG-4 part 2, 5 H.263, 10 H.264, 15
//    VC-1, 20 DV, 25 JPEG 2000, 30 VC-3, 35 DIV3, 36 DIV4, 127 another video coding), 130 to 259
//    audio (131 MPEG-1, 132 MPEG-2, 141 raw AAC, 142 LATM AAC, 143 ADTS AAC, 150 Dolby Digital, 151
//    Dolby Digital Plus, 160 AMR, 165 WMA, 201 PCM, 202 DVD PCM, 203 HDMV PCM, 210 AES-3 302M, 212
//    MXF (AES-3 382M) PCM, 230 big-endian QuickTime PCM, 231 little-endian QuickTime PCM, 240
//    AIFF, 241 A-law, 255 another audio coding), 280 DVD subtitle, 300 anything else.
// A file has one title (0), holding every stream in file order.
//
// Each stream handle demultiplexes the file on its own, so that streams are positioned apart.
// A handle is used by one thread at a time. Results are 0 on success, else negative.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mediaimport {

constexpr int32_t kContainerMxf = 6;
constexpr int32_t kContainerMp4 = 7;
constexpr int32_t kStreamH264 = 10;
constexpr int32_t kStreamRawAac = 141;

inline bool isVideoStreamType(int32_t type)
{
    return type >= 1 && type <= 128;
}
inline bool isAudioStreamType(int32_t type)
{
    return type >= 130 && type <= 259;
}

struct ContainerInfo {
    int32_t type = -1;
    int32_t titles = 0;
};

struct TitleInfo {
    int32_t id = 0;
    int32_t streams = 0;
};

struct StreamInfo {
    int32_t id = 0;
    int32_t type = 300;
    bool decodable = false;
    // Pictures of a video stream, sample frames of an audio stream.
    int64_t sampleTotal = 0;
    // Video: the coded picture size (0 when the file does not tell).
    int32_t width = 0;
    int32_t height = 0;
    // Audio.
    int32_t channels = 0;
    int32_t bitsPerSample = 0;
    int32_t sampleRate = 0;
};

// What an MXF file says of its first picture track.
struct MxfPicture {
    int64_t frameCount = 0;
    // Frame layout in the terms of SMPTE 377M: 0 full frame, 1 separate fields.
    int32_t frameLayout = 0;
    // Edit rate: 1 23.976, 2 24, 3 25, 4 29.97, 5 30, 6 50, 7 59.94, 8 60, 0 another.
    int32_t editRate = 0;
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t frames = 0;
    // 1 for a drop-frame start timecode.
    int32_t dropFrame = 0;
};

// What an MP4 file says of one track.
struct Mp4Track {
    int64_t sampleCount = 0;
    // Of a video track, in whole units of 100 ns rounded down (24 frames a second: 416666, at or
    // above the rate, never a hair below it); 0 when unknown.
    int64_t sampleDuration = 0;
    // 0 unknown, 1 progressive, 2 interlaced (the 'fiel' atom's field count).
    int32_t fieldCoding = 0;
    std::vector<uint8_t> decoderConfig;
    // Of an audio track: its sample frames.
    int64_t audioSampleTotal = 0;
};

class ImportFile {
public:
    // The file opened and its streams described; null with a negative `result` when it cannot be.
    static std::unique_ptr<ImportFile> open(const std::string& path, int32_t& result);
    ~ImportFile();
    ImportFile(const ImportFile&) = delete;
    ImportFile& operator=(const ImportFile&) = delete;

    const std::string& path() const { return m_path; }
    bool containerInfo(ContainerInfo& info) const;
    bool titleInfo(int32_t title, TitleInfo& info) const;
    bool streamInfo(int32_t title, int32_t stream, StreamInfo& info) const;
    // False unless the file is MXF with a picture track.
    bool mxfPicture(MxfPicture& picture) const;
    // False unless the file is MP4 and has the stream.
    bool mp4Track(int32_t stream, Mp4Track& track) const;

    struct Impl;

private:
    ImportFile() = default;
    std::string m_path;
    std::unique_ptr<Impl> m_impl;
};

class ImportStream {
public:
    // A decoding handle on one stream of `file`; null when the stream has no decoder or the file
    // cannot be opened again.
    static std::unique_ptr<ImportStream> create(const ImportFile& file, int32_t title, int32_t stream);
    ~ImportStream();
    ImportStream(const ImportStream&) = delete;
    ImportStream& operator=(const ImportStream&) = delete;

    // Video. The next picture in display order, or picture `frame` (counted from the first of
    // the stream), into `uyvy` of the coded size with `pitch` bytes a line. A picture that is not
    // of the coded size is refused: nothing is written then.
    int32_t nextPicture(uint8_t* uyvy, int32_t pitch);
    int32_t seekPicture(int64_t frame, uint8_t* uyvy, int32_t pitch);

    // Audio. Positions the stream at sample frame `position`.
    int32_t seekSamples(int64_t position);
    // The next `count` sample frames, `channels` wide (the stream's channels in order; channels
    // it lacks are silent) at `bytesPerSample` (1 to 4, little-endian, the most significant bytes
    // of each sample), into `out`. `returned` tells how many came; what did not come is silence.
    // A negative result when fewer than `count` came.
    int32_t nextSamples(uint32_t count, uint32_t channels, uint32_t bytesPerSample, uint8_t* out, uint32_t& returned);

    struct Impl;

private:
    ImportStream() = default;
    std::unique_ptr<Impl> m_impl;
};

} // namespace mediaimport
