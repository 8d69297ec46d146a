#pragma once
// A folder holding a DPX picture sequence described by an XML file:
//
//   <folder>/00000001.dpx    frame 0: the frame number counted from 1, at least eight digits
//   <folder>/00000002.dpx    ...
//   <folder>/DPX.XML         the clip's description (ClipDescription.h): duration, rate,
//                            signal standard, start timecode, drop-frame flag
//   <folder>/audio.mov       optional: its first stream is the clip's sound, 2 channels of
//                            16-bit samples at 48 kHz
//
// Pictures are 10-bit RGB, handed out as 'r210' words in the raster of the described signal
// standard, read by the system's own DPX frame reading (TessarayDPXReader::readPicture). Frames
// read in order continue the audio stream; any other frame positions it at index x the audio
// samples per video frame.

#include "assetprobe/readers/MediaImport.h"
#include "readers/TessarayMediaFileReader.h"
#include "video/DpxClipHeader.h"

#include <memory>
#include <string>

class TessarayLibDPXReader : public TessarayMediaFileReader {
public:
    ~TessarayLibDPXReader() override { close(); }

    // False for a path that is not a folder, a missing or empty "DPX.XML", a description without
    // frames, a signal standard or a rate the reader knows, and a first frame that is not a
    // 10-bit DPX file. A missing or unreadable "audio.mov" leaves the clip without sound.
    bool open(const std::string& folder) override;
    void close() override;
    // False when closed, past the last frame, or when the frame file cannot be read.
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) override;
    uint32_t mapFrameIndex(uint32_t index) override { return m_facts.isOpen && index < m_frames ? index : 0; }

    uint32_t getNumFrames() override { return m_facts.isOpen ? m_frames : 0; }
    TessarayWrapper getWrappingFormat() override { return TsyWrapper::DPX; }
    int32_t getNumAudioChannels() override { return m_audio ? 2 : 0; }
    bool isAudioBigEndian() override { return false; }
    int32_t getAudioBytesPerSample() override { return 2; }

    // The name of frame `frameIndex`'s file in the folder.
    static std::string frameFileName(uint32_t frameIndex);

private:
    void openAudio();
    TessarayAudioFrameBuffer* readAudio(uint32_t frameIndex);

    std::string m_folder;
    uint32_t m_frames = 0;
    DpxClipFormat m_picture;
    // The described signal's scan: it picks the rate code and the audio cadence, while the
    // pictures, whole frames, are handed out as progressive.
    bool m_signalInterlaced = false;
    std::unique_ptr<mediaimport::ImportFile> m_audioFile;
    std::unique_ptr<mediaimport::ImportStream> m_audio;
    int64_t m_audioSamplesPerFrame = 0;
    int64_t m_lastAudio = -1;
};
