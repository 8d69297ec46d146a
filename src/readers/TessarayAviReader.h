#pragma once
// The media reader of AVI files as the system's AVI writer makes them: uncompressed 4:2:2 or RGB
// pictures ('UYVY', 'v210', 'r210') or CineForm ('CFHD'), optionally with PCM sound, found
// through the files' OpenDML indexes; and 25 Mbit DV files as FFmpeg and cameras make them,
// found through their legacy index when they have no OpenDML one. Sound is handed out as 48 kHz
// samples by the frame-rate cadence, whatever rate the stream declares.

#include "readers/avi_reader/AviReader.h"
#include "readers/TessarayMediaFileReader.h"

class TessarayAviReader final : public TessarayMediaFileReader {
public:
    TessarayAviReader();
    ~TessarayAviReader() override;

    // Closes a clip still open first, so one reader opens file after file.
    bool open(const std::string& path) override;
    void close() override;
    // `reverse` and `useGOPTimecode` have no use here. Sound that cannot be read leaves `audio`
    // null without failing the frame.
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) override;

    uint32_t getNumFrames() override { return uint32_t(m_avi.videoIndex().size()); }
    TessarayWrapper getWrappingFormat() override { return TsyWrapper::AVI; }
    // AVI carries no timecode: the clip counts from 00:00:00:00 at its base, and no timecode is
    // reported.
    bool getStartTimecode(bool& dropFrame, TessarayTimecode& timecode) override
    {
        TessarayMediaFileReader::getStartTimecode(dropFrame, timecode);
        return false;
    }
    // PCM in RIFF is little-endian; a file without sound keeps the interface's answers.
    bool isAudioBigEndian() override { return audioBytesPerSample() == 0; }
    int32_t getAudioBytesPerSample() override
    {
        return audioBytesPerSample() ? int32_t(audioBytesPerSample()) : TessarayMediaFileReader::getAudioBytesPerSample();
    }

private:
    // The codec and pixel format of the stream's compression code; false for one not read here.
    bool describePictures();
    // Leaves the sound out when one frame's worth is larger than the file.
    void checkSoundFitsTheFile(const std::string& path);
    // Bytes of one stored sample of one channel.
    uint32_t audioBytesPerSample() const;

    // AVI pictures carry no coding profile the system names.
    AviReader m_avi;
};
