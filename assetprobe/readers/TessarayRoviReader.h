#pragma once
// MXF and MP4 files read through the media import layer: XDCAM EX and XDCAM HD 50 material,
// described by a companion XML file (the path with ".xml" appended), and H.264 MP4 files
// without one. Pictures come out as 8-bit 4:2:2 "UYVY" (bytes Cb Y0 Cr Y1) in the raster of the
// resolution code, scaled from the coded size where they differ (1440 to 1920 wide, field by
// field for interlaced material whose height changes); audio as interleaved little-endian PCM
// at the sample width of the streams, the channels of up to 8 audio streams one after another.
//
// Reading frames in order decodes on; any other frame positions the video and every audio
// stream. A frame whose picture cannot be decoded, positioned or scaled is not read: the read
// fails rather than hand out a picture of another frame.

#include "assetprobe/readers/MediaImport.h"
#include "readers/TessarayMediaFileReader.h"

#include <memory>
#include <string>
#include <vector>

class TessarayRoviReader : public TessarayMediaFileReader {
public:
    static constexpr size_t kMaxAudioStreams = 8;

    ~TessarayRoviReader() override { close(); }

    // A folder holding a file named like the folder with ".MP4" appended opens that file. False
    // for another folder, a file the layer cannot open, a picture size or codec the reader does
    // not know, a file of no frames, and an undescribed MP4 that is not 4:2:0 or 4:2:2 8-bit H.264.
    bool open(const std::string& path) override;
    void close() override;
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) override;
    uint32_t mapFrameIndex(uint32_t index) override { return m_facts.isOpen && index < m_frames ? index : 0; }

    uint32_t getNumFrames() override { return m_facts.isOpen ? m_frames : 0; }
    TessarayWrapper getWrappingFormat() override { return m_wrapper; }
    int32_t getNumAudioChannels() override { return m_facts.isOpen ? m_facts.audioChannels : 0; }
    bool getCodecInfo(int32_t& codec, int32_t& quality) override;
    bool isAudioBigEndian() override { return false; }
    int32_t getAudioBytesPerSample() override { return m_bytesPerSample; }

    // The picture size decoded and the size handed out.
    int32_t codedWidth() const { return m_codedWidth; }
    int32_t codedHeight() const { return m_codedHeight; }
    int32_t targetWidth() const { return m_targetWidth; }
    int32_t targetHeight() const { return m_targetHeight; }
    bool resizes() const { return m_resize; }

private:
    struct AudioStream {
        std::unique_ptr<mediaimport::ImportStream> stream;
        int32_t index = 0;
        uint32_t channels = 0;
        int64_t sampleTotal = 0;
    };

    bool openStreams();
    bool describeMxf();
    bool describeMp4(const std::string& path);
    bool describeUndescribedH264(const mediaimport::Mp4Track& track);
    bool readPicture(uint32_t frameIndex, uint8_t* picture);
    TessarayAudioFrameBuffer* readAudio(uint32_t frameIndex);

    std::unique_ptr<mediaimport::ImportFile> m_file;
    std::unique_ptr<mediaimport::ImportStream> m_video;
    int32_t m_videoIndex = -1;
    int32_t m_videoType = 0;
    std::vector<AudioStream> m_audio;
    int32_t m_lastAudioIndex = -1;
    TessarayWrapper m_wrapper = -1;
    uint32_t m_frames = 0;
    int32_t m_bytesPerSample = 2;
    bool m_rawAac = false;
    int64_t m_aacSamplesPerFrame = 0;
    int32_t m_codedWidth = 0;
    int32_t m_codedHeight = 0;
    int32_t m_targetWidth = 0;
    int32_t m_targetHeight = 0;
    bool m_resize = false;
    std::vector<uint8_t> m_decoded;
    // The frames whose picture and whose audio were read last (-1: none since open).
    int64_t m_lastPicture = -1;
    int64_t m_lastAudio = -1;
};
