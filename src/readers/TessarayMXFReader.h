#pragma once
// The reader of Avid OP-Atom clips: one picture file and any number of sound files, named by a
// composition (an AAF or MXF file whose file packages locate them) or simply all MXF files of a
// folder. The picture file's description gives the media codes. Long-GOP MPEG-2 pictures are
// decoded here to 8-bit 4:2:2, as are H.264 pictures; every other picture is handed out as
// stored (AVC-Intra with its stream header in front, Avid 10-bit pictures repacked to v210 or
// the system's 10-bit RGB). Each sound file is one audio channel.

#include "readers/TessarayMediaFileReader.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class OPAtomClipSet;
class h264base;
struct Mpeg2Decoder;

class TessarayMXFReader : public TessarayMediaFileReader {
public:
    TessarayMXFReader();
    ~TessarayMXFReader() override;

    bool open(const std::string& path) override;
    // Opens a clip from OP-Atom files given one by one (the picture file is found by content);
    // every file must be one of the clip's.
    bool openFiles(const std::vector<std::string>& paths);
    void close() override;
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) override;

    uint32_t getNumFrames() override;
    int32_t getNumAudioChannels() override;
    TessarayWrapper getWrappingFormat() override { return TsyWrapper::AvidMXF; }
    // Sound files hold little-endian PCM, handed out as stored.
    bool isAudioBigEndian() override { return false; }
    int32_t getAudioBytesPerSample() override;

private:
    bool openList(const std::vector<std::string>& paths, bool passOverOthers);
    bool openClip(const std::vector<std::string>& paths, bool passOverOthers);
    bool setMediaCodes();
    // What the first picture says where the description does not: decoders and qualities.
    bool probeFirstPackages();
    bool probePicture(std::span<const uint8_t> picture);
    // The next picture that holds bytes within a few reads; none when there is none.
    std::optional<std::vector<uint8_t>> nextNonEmptyPicture(int attempts);
    bool position(int64_t frame);

    TessarayFrameBuffer* readStoredPicture(uint32_t frame);
    TessarayFrameBuffer* readLongGopPicture(uint32_t frame);
    TessarayFrameBuffer* readH264Picture(uint32_t frame);
    TessarayAudioFrameBuffer* readSound(uint32_t frame);
    // Logs, once a clip, that a sound file (`which`) ends before the clip does.
    void reportShortSound(const std::string& which, uint32_t frame);

    std::unique_ptr<OPAtomClipSet> m_clip;
    int64_t m_position = 0;       // the picture a sequential read delivers next
    int64_t m_audioPosition = 0;  // the frame the sound files read next
    bool m_shortSoundReported = false;
    int32_t m_frameWidth = 0;
    int32_t m_frameHeight = 0;
    const uint8_t* m_avcIntraHeader = nullptr;
    uint32_t m_avcIntraHeaderLength = 0;
    std::unique_ptr<h264base> m_h264;
    std::unique_ptr<Mpeg2Decoder> m_mpeg;
};
