#pragma once
// The media reader of QuickTime movies ("mov", "m4v", "mp4") and of recording folders (one
// movie whose sound lies in WAV companion files). Pictures leave the reader as stored, except
// H.264 and XDCAM long-GOP pictures, which it decodes into 8-bit Cb Y Cr Y itself (XDCAM stays
// compressed in raw mode, for callers that copy samples). Sound is handed out as 48 kHz samples
// by the frame-rate cadence: PCM tracks little-endian and interleaved track after track, AAC
// tracks decoded, companions interleaved file after file. A frame's caption sample becomes the
// picture's ancillary packets.
//
// One thread at a time; the decoding routes keep their place between frames, so frames read in
// order cost one sample each and a jump restarts at the nearest sync sample.

#include "mp4/MovClipCodes.h"
#include "readers/qt_reader/MovReader.h"
#include "readers/TessarayMediaFileReader.h"

#include <memory>
#include <string>
#include <vector>

class AacTrackDecoder;
class h264base;
class PcmInterleaver;
class WaveReader;
struct Mpeg2Decoder;

class TessarayMOVReader final : public TessarayMediaFileReader {
public:
    explicit TessarayMOVReader(bool rawMode = false);
    ~TessarayMOVReader() override;

    // A second open closes the clip first.
    bool open(const std::string& path) override;
    void close() override;
    // `reverse` has no use here. Sound that cannot be read leaves `audio` null without failing
    // the frame.
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) override;

    uint32_t getNumFrames() override { return m_facts.isOpen ? uint32_t(m_parser.numFrames()) : 0; }
    int32_t getNumVideoChannels() override { return m_numVideoTracks + (m_parser.stereo() ? 1 : 0); }
    TessarayWrapper getWrappingFormat() override { return m_wrappingFormat; }
    // The start timecode, 00:00:00:00 at the clip's base without a timecode track; true only for
    // a movie that has one.
    bool getStartTimecode(bool& dropFrame, TessarayTimecode& timecode) override
    {
        return TessarayMediaFileReader::getStartTimecode(dropFrame, timecode) && m_parser.timecodeTrack() != -1;
    }
    // The byte order of the audio buffers handed out: 'twos' samples are swapped as they are
    // read, so every buffer is little-endian whatever the tracks store (an insert takes the
    // stored order from the track's own sample entry).
    bool isAudioBigEndian() override { return false; }
    // The bytes of every sample in the audio buffers handed out.
    int32_t getAudioBytesPerSample() override { return m_bytesPerSample > 0 ? m_bytesPerSample : 3; }
    bool isStereo3D() override { return m_parser.stereo(); }
    bool hasCaptions() override { return m_parser.hasCaptions(); }

    // The track parser, whose error() tells why a movie did not open.
    MovReader& parser() { return m_parser; }

private:
    bool openFolder(const std::string& path);
    // What the first picture tells; false when it cannot be read or probed.
    bool probeFirstPicture();
    void describeClip();
    void prepareAudio();
    bool readSampleInto(const MovVideoTrack& video, uint64_t sampleId, std::vector<uint8_t>& bytes);

    TessarayTimecode timecodeOf(uint32_t frame);
    TessarayFrameBuffer* readStored(uint32_t frame);
    TessarayFrameBuffer* readH264(uint32_t frame);
    // Decodes on from the decoder's place to picture `frame` (in display order) and hands it out.
    TessarayFrameBuffer* decodeH264Picture(int32_t frame);
    TessarayFrameBuffer* readXdcam(uint32_t frame, TessarayTimecode* timecode, bool useGOPTimecode);
    void attachCaptions(uint32_t frame, TessarayFrameBuffer& picture);
    TessarayAudioFrameBuffer* readMovieAudio(uint32_t frame);
    TessarayAudioFrameBuffer* readCompanionAudio(uint32_t frame);
    TessarayAudioFrameBuffer* readAacAudio(uint32_t frame);
    // Whole sample frames of one PCM track from `firstSample` on into `block`; the rest silent.
    void fillFromTrack(const MovAudioTrack& track, uint64_t firstSample, std::span<uint8_t> block);

    MovReader m_parser;
    // The first video track, with what its first picture told.
    MovVideoTrack m_video;
    const bool m_rawMode;
    int32_t m_numVideoTracks = 0;
    int32_t m_firstTrackChannels = 0;
    int32_t m_bytesPerSample = 0;
    TessarayWrapper m_wrappingFormat = TsyWrapper::MOV;
    MovPictureFacts m_picture;
    TessarayTimecode m_gopTimecode;
    int32_t m_gopStartFrame = 0;
    bool m_halfRateTimecode = false;
    // -1 on the H.264 route after a failed read: the next read restarts at a sync sample.
    int32_t m_nextFrame = 0;
    int32_t m_nextSample = 0;
    std::unique_ptr<h264base> m_h264;
    std::unique_ptr<Mpeg2Decoder> m_mpeg;
    bool m_mpegOpen = false;
    bool m_mpegFlushed = false;
    const uint8_t* m_avcIntraHeader = nullptr;
    uint32_t m_avcIntraHeaderLength = 0;
    std::vector<std::shared_ptr<WaveReader>> m_companions;
    std::vector<std::unique_ptr<AacTrackDecoder>> m_aacDecoders;
    std::unique_ptr<PcmInterleaver> m_interleaver;
    uint64_t m_audioPosition = 0;
    uint64_t m_nextAacSample = 1;
};
