#pragma once
// The media reader of MXF OP1a files: a picture track, any number of sound tracks and
// optionally a data track, from the system's own recordings or other sources, including files
// still being written. Pictures leave the reader as stored, except MPEG-2 long-GOP (XDCAM)
// pictures, which it decodes into 8-bit Cb Y Cr Y itself (they stay compressed in raw mode, for
// callers that copy essence). Sound is handed out little-endian, the sound tracks' channels
// interleaved in track order, one content package's worth per frame.
//
// One thread at a time; long-GOP decoding keeps its place between frames, so frames read in
// order decode each coded picture once and a jump restarts at the GOP that holds the frame.

#include "readers/mxf_reader/MxfClipReader.h"
#include "readers/PcmInterleaver.h"
#include "readers/TessarayMediaFileReader.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

struct Mpeg2Decoder;

class TessarayOP1AReader final : public TessarayMediaFileReader {
public:
    explicit TessarayOP1AReader(bool rawMode = false);
    ~TessarayOP1AReader() override;

    // A second open closes the clip first.
    bool open(const std::string& path) override;
    void close() override;
    // `reverse` has no use here: a backward request restarts decoding at its GOP. A frame
    // whose content package cannot be read fails, with nothing left in `video`.
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) override;

    uint32_t getNumFrames() override { return m_facts.isOpen ? m_clip.frameCount() : 0; }
    TessarayWrapper getWrappingFormat() override;
    bool isAudioBigEndian() override { return false; }
    int32_t getAudioBytesPerSample() override { return m_bytesPerSample; }
    // The data track's first element holds ancillary packets; each picture then carries its
    // frame's packets.
    bool hasCaptions() override { return m_hasCaptions; }

    const std::string& error() const { return m_clip.error(); }

private:
    class Elements;

    // Codec, quality and pixel format from the picture track's labels and its first picture.
    bool describePictures(const MXFTrack& picture);
    bool probeFirstPicture(std::span<const uint8_t> first);
    TessarayFrameBuffer* decodeLongGop(uint32_t frame, TessarayTimecode* timecode, bool useGOPTimecode);
    // The package whose picture starts the GOP `frame` needs, one GOP further back when that
    // GOP is open.
    uint32_t decodeStart(uint32_t frame);
    // The frames shown by the pictures stored, up to the first one none of them shows.
    uint32_t shownFrames();
    bool readPicture(uint32_t frame, std::vector<uint8_t>& picture);
    // The sound elements of the frame just read, interleaved.
    TessarayAudioFrameBuffer* interleaveSound();
    void attachAncillary(std::span<const uint8_t> element, TessarayFrameBuffer& picture);

    MxfClipReader m_clip;
    const bool m_rawMode;
    int32_t m_pictureTrack = -1;
    int32_t m_dataTrack = -1;
    bool m_hasCaptions = false;
    std::vector<size_t> m_soundTracks;
    int32_t m_channelsPerTrack = 0;
    int32_t m_bytesPerSample = 3;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_timecodeBase = 25;
    // Long-GOP decoding: the next picture the decoder gives out and the next package it reads.
    std::unique_ptr<Mpeg2Decoder> m_mpeg;
    bool m_mpegOpen = false;
    bool m_mpegFlushed = false;
    uint32_t m_nextFrame = 0;
    uint32_t m_nextPackage = 0;
    TessarayTimecode m_gopTimecode;
    uint32_t m_gopStartFrame = 0;
    std::vector<uint8_t> m_coded;
    // The frames the pictures show without a gap, counted for a clip of m_shownOf packages: a
    // clip cut inside its last GOP lacks pictures shown before the last one stored.
    uint32_t m_shownFrames = 0;
    uint32_t m_shownOf = 0;
    // The sound elements (by sound track) of the frame being read, where the clip reader holds
    // them or else copied into m_soundBytes; the data element; and the sound tracks' runs for
    // interleaving: the bytes reused from frame to frame.
    std::vector<std::span<const uint8_t>> m_soundElements;
    std::vector<std::vector<uint8_t>> m_soundBytes;
    std::vector<uint8_t> m_dataBytes;
    std::vector<PcmRun> m_soundRuns;
};
