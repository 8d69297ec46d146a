#pragma once
// Builds the test signal one frame at a time: the picture (black, colour bars, a still or a
// picture sequence), the audio (tones per channel or a WAV file, 24-bit) and the running
// timecode, at the frame rate of the settings. It works on its own copy of the settings, so a
// new open of the generator never changes a running engine. One thread uses it at a time.

#include "input/StillPictureReader.h"
#include "input/ToneGenerator.h"
#include "utils/TessarayTimecode.h"
#include "utils/WaveReader.h"
#include "videoio/TessarayInputSrc.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TessarayAudioFrameBuffer;
class TessarayFrame;
class TessarayMediaAllocator;
class TessarayTimecodeDevice;
class TessarayVideoFrameBuffer;

class SignalGeneratorEngine {
public:
    // Audio samples are 3 bytes.
    static constexpr uint32_t kBytesPerSample = 3;

    explicit SignalGeneratorEngine(const TessarayInputSrcSettings& settings);
    ~SignalGeneratorEngine();
    SignalGeneratorEngine(const SignalGeneratorEngine&) = delete;
    SignalGeneratorEngine& operator=(const SignalGeneratorEngine&) = delete;

    // One frame: id 0, picture, audio (none when there are no channels or no block), the
    // running timecode under key 1 (then advanced by a frame), the timecode devices' values
    // under keys 3 and 4, the UTC time, and the local time of day in IRIG form under key 9 unless
    // the LTC reader gave an IRIG value. Null when no picture block can be had.
    std::shared_ptr<TessarayFrame> buildFrame(TessarayTimecodeDevice* timecodeDevice,
                                              TessarayTimecodeDevice* channelTimecodeDevice);

    std::shared_ptr<TessarayVideoFrameBuffer> buildVideo();
    std::shared_ptr<TessarayAudioFrameBuffer> buildAudio();

    uint32_t channels() const { return m_channels; }
    uint64_t framesGenerated() const { return m_framesGenerated; }
    const TessarayTimecode& timecode() const { return m_timecode; }
    const std::vector<std::string>& pictureFiles() const { return m_files; }

    // The colour-bar picture of a resolution, relative to the working folder ("" for none). The
    // generator takes the program's own copy beside it when the working folder has none.
    static std::string colourBarFile(TessarayResolution_t resolution);

private:
    void setUpTimecode();
    void setUpAudio();
    void setUpPicture();
    void fillPicture(uint8_t* block);
    void putPicture(uint8_t* block);
    void fillTones(uint8_t* block, uint32_t samples);
    void fillFromFile(uint8_t* block, uint32_t samples);

    const TessarayInputSrcSettings m_settings;
    int32_t m_pitch;
    size_t m_frameSize;
    uint32_t m_channels = 0;
    std::vector<std::optional<ToneGenerator>> m_tones; // per channel; empty optional: silent
    uint64_t m_toneSamples;
    uint64_t m_breakSamples;
    uint64_t m_position = 0;
    WaveReader m_wave;
    uint32_t m_waveSampleBytes = 0; // bytes per sample of an open audio file
    std::vector<uint8_t> m_waveScratch;
    std::vector<std::string> m_files;
    size_t m_fileIndex = 0;
    TessarayTimecode m_timecode;
    StillPictureReader m_picture;
    bool m_pictureOpen = false;
    uint64_t m_framesGenerated = 0;
    std::shared_ptr<TessarayMediaAllocator> m_videoAllocator;
    std::shared_ptr<TessarayMediaAllocator> m_audioAllocator;
};
