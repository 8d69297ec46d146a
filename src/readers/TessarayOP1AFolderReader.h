#pragma once
// The media reader of a folder of single-essence MXF files read as one clip: one picture file,
// one or more sound files (clip-wrapped, or one element a frame as the system's own bundles
// carry them) and at most one ancillary-data file, each with its own header metadata and index
// (the layout of an AS-02 bundle's media folder). JPEG 2000 and
// uncompressed pictures leave the reader as stored; MPEG-2 long-GOP pictures are decoded into
// 8-bit Cb Y Cr Y. Sound of every file is interleaved per frame, little-endian, in the order
// the folder lists the files; each picture carries its frame's ancillary packets.
//
// One thread at a time; long-GOP decoding keeps its place between frames, so frames read in
// order decode each coded picture once.

#include "mxf/MxfFile.h"
#include "readers/FolderMemberScan.h"
#include "readers/TessarayMediaFileReader.h"

#include <memory>
#include <string>
#include <vector>

struct Mpeg2Decoder;

class TessarayOP1AFolderReader final : public TessarayMediaFileReader {
public:
    // The argument has no effect: every mode reads each frame through the files' indexes.
    explicit TessarayOP1AFolderReader(bool indexMode = false);
    ~TessarayOP1AFolderReader() override;

    // `path` names the folder. False for a path that is not a folder, fewer than two MXF files,
    // no picture file or more than one, no sound file, or sound files of different sample
    // widths; the reason is logged. A second open closes the clip first.
    bool open(const std::string& path) override;
    void close() override;
    // Both flags have no use here. False when the frame's picture, or its audio, cannot be read
    // whole; nothing is then left in `video`, and `audio` is null.
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) override;

    uint32_t getNumFrames() override { return m_numFrames; }
    int32_t getNumVideoChannels() override { return 1; }
    TessarayWrapper getWrappingFormat() override { return TsyWrapper::OP1aMXF; }
    // Sound files hold little-endian samples of their own width.
    bool isAudioBigEndian() override { return false; }
    int32_t getAudioBytesPerSample() override { return int32_t(m_bytesPerSample); }
    // A data file whose index names its elements.
    bool hasCaptions() override { return m_data.file && !m_data.scan.positions.empty(); }

private:
    struct Member {
        std::unique_ptr<mxf::MxfFile> file;
        FolderMemberScan scan;
    };

    bool take(Member member);
    // The value of the member's element of the edit unit at `position`.
    static bool readElement(const Member& member, int64_t position, std::vector<uint8_t>& bytes);
    // The picture of the edit unit at `position`, in a fresh video buffer.
    TessarayFrameBuffer* readPictureElement(int64_t position);
    TessarayFrameBuffer* readIntraPicture(uint32_t frame);
    TessarayFrameBuffer* decodeLongGop(uint32_t frame);
    bool openDecoder();
    void attachAncillary(uint32_t frame, TessarayFrameBuffer& picture);
    TessarayAudioFrameBuffer* readAudio(uint32_t frame);

    uint32_t m_numFrames = 0;
    uint32_t m_bytesPerSample = 0;
    FolderPictureFacts m_picture;
    std::vector<Member> m_videoFiles;
    std::vector<Member> m_soundFiles;
    Member m_data;

    // Long-GOP decoding: the next picture the decoder gives out and the next element it reads.
    std::unique_ptr<Mpeg2Decoder> m_mpeg;
    bool m_mpegOpen = false;
    bool m_mpegFlushed = false;
    uint32_t m_decodedCount = 0;
    uint32_t m_readIndex = 0;
    std::vector<uint8_t> m_coded;
};
