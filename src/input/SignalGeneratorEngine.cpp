/*
 * Produces complete test frames from a fixed copy of the settings. The constructor prepares the
 * timecode, the audio source and the picture source, then sizes the block allocators from the
 * result. Each buildFrame call makes audio and picture, stamps the frame with the running timecode
 * and other times, and moves the frame count and timecode on. Audio keeps its own sample position,
 * which serves the tone and break cycle or the place in the audio file. All of this is unlocked
 * state.
 */
#include "input/SignalGeneratorEngine.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "input/AudioSampleConversion.h"
#include "utils/AudioCadence.h"
#include "utils/FileHelpers.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "utils/PixelValues.h"
#include "utils/RunTimeFiles.h"
#include "utils/SystemTime.h"
#include "video/ConvertFrame.h"
#include "videoio/TessarayTimecodeDevice.h"

#include <cstring>

namespace {

constexpr size_t kBlockAlignment = 4096;
constexpr size_t kVideoBlocks = 5;
// One channel of the longest frame (2002 samples at 23.976) in 3-byte samples.
constexpr size_t kAudioBytesPerChannel = 6006;
constexpr int32_t kToneAmplitude = 0x800000;
// A channel's tone code counts these steps: code 5 gives 1000 Hz.
constexpr double kToneStepHz = 200.0;
// ConvertFrame: scale the whole picture, in four stripes.
constexpr int32_t kScaleWhole = 3;
constexpr int32_t kConvertStripes = 4;

constexpr const char* kPictureTypes[] = {"*.png", "*.jpg", "*.jpeg"};

uint64_t secondsToSamples(float seconds)
{
    // Half a second gives 24000 samples at 48 kHz. Zero, negative and NaN inputs all give 0.
    return seconds > 0 ? uint64_t(double(seconds) * 48000.0) : 0;
}

} // namespace

// The frame size uses m_pitch, so m_pitch must stay declared before m_frameSize. A negative height
// counts as 0, which leaves buildVideo without a block to ask for.
SignalGeneratorEngine::SignalGeneratorEngine(const TessarayInputSrcSettings& settings)
    : m_settings(settings), m_pitch(getPitch(settings.pixelFormat, settings.width, false)),
      m_frameSize(size_t(m_pitch) * size_t(std::max(settings.height, 0))), m_channels(uint32_t(settings.numAudioChannels)),
      m_toneSamples(secondsToSamples(settings.signalGenerator.frequency)),
      m_breakSamples(secondsToSamples(settings.signalGenerator.duration)),
      m_picture(settings.pixelFormat, colourMatrixOfRaster(settings.height))
{
    setUpTimecode();
    setUpAudio();
    setUpPicture();
    m_videoAllocator = std::make_shared<TessarayMediaAllocator>(m_frameSize, kBlockAlignment, kVideoBlocks);
    m_videoAllocator->setName("SignalGeneratorVideo");
    // This has to come after setUpAudio, which can replace the channel count of the settings with
    // that of the audio file. Two channels give blocks of 12012 bytes.
    if (m_channels) {
        m_audioAllocator = std::make_shared<TessarayMediaAllocator>(m_channels * kAudioBytesPerChannel, kBlockAlignment,
                                                                    m_channels);
        m_audioAllocator->setName("SignalGeneratorAudio");
    }
}

SignalGeneratorEngine::~SignalGeneratorEngine() = default;

std::string SignalGeneratorEngine::colourBarFile(TessarayResolution_t resolution)
{
    switch (resolution) {
    case TsyResolution::NTSC:
    case TsyResolution::NTSCp:
        return "assets/siggen/colorbars/ntsc.png";
    case TsyResolution::PAL:
    case TsyResolution::PALp:
        return "assets/siggen/colorbars/pal.png";
    case TsyResolution::HD720p:
        return "assets/siggen/colorbars/720_SMPTE_HD.png";
    case TsyResolution::HD1080i:
    case TsyResolution::HD1080p:
        return "assets/siggen/colorbars/1080_SMPTE_HD.png";
    // The HD bars drawn at UHD's raster: no conversion makes UHD from a smaller picture.
    case TsyResolution::UHD:
        return "assets/siggen/colorbars/2160_SMPTE_HD.png";
    default:
        return "";
    }
}

void SignalGeneratorEngine::setUpTimecode()
{
    // The local clock is read for the timecode only here; afterwards it advances one frame per
    // built frame, so it follows the frames and not the wall clock.
    const SystemTime now = systemTimeLocalNow();
    const int32_t base = getTimecodeBase(m_settings.frameRate, m_settings.interlaced);
    m_timecode = TessarayTimecode(now.hour, now.minute, now.second, 0, m_settings.signalGenerator.dropFrame, base);
    // At second 0 of most minutes, frame 0 does not exist in drop-frame counting.
    m_timecode.normalize(base);
}

// Tones win over an audio file. With neither, the channel count of the settings stays and
// buildAudio delivers silence.
void SignalGeneratorEngine::setUpAudio()
{
    const InputSrcSubSettings& generator = m_settings.signalGenerator;
    if (generator.enabledTone) {
        // Each channel starts without a tone and stays silent if its code is 0, it is muted or the
        // settings list is too short to reach it.
        m_tones.resize(m_channels);
        for (uint32_t i = 0; i < m_channels && i < generator.toneSettings.size(); ++i) {
            const int8_t code = generator.toneSettings[i];
            const bool muted = generator.muteSettings && generator.muteSettings[i];
            if (code != 0 && !muted)
                m_tones[i].emplace(code * kToneStepHz, kToneAmplitude, kBytesPerSample);
        }
        return;
    }
    if (generator.audioFilePath.empty())
        return;
    // The count stays 0 until the file has passed every check, so a rejected file gives frames
    // without audio.
    m_channels = 0;
    if (!m_wave.open(generator.audioFilePath)) {
        TSY_LOG("SignalGenerator: cannot read the audio file '%s'", generator.audioFilePath.c_str());
        return;
    }
    const uint32_t fileChannels = m_wave.channelCount();
    // A 16-bit stereo file has 4-byte blocks and gives 2. The division drops a remainder, so the
    // check below multiplies back: 5-byte blocks with two channels give 2, and 2 * 2 is not 5.
    const uint32_t sampleBytes = fileChannels ? m_wave.blockAlignment() / fileChannels : 0;
    // Whole integer samples of 2, 3 or 4 bytes become our 3-byte samples; anything else would
    // be heard as noise.
    if (fileChannels == 0 || fileChannels > kToneChannels || sampleBytes < 2 || sampleBytes > 4
        || sampleBytes * fileChannels != m_wave.blockAlignment()) {
        TSY_LOG("SignalGenerator: audio file '%s' has %u channel(s) of %u byte(s): not played",
                generator.audioFilePath.c_str(), fileChannels, sampleBytes);
        m_wave.close();
        return;
    }
    m_channels = fileChannels;
    m_waveSampleBytes = sampleBytes;
}

// Bars and a still are decoded once here. A sequence only has its files listed, and fillPicture
// decodes one of them per frame.
void SignalGeneratorEngine::setUpPicture()
{
    const InputSrcSubSettings& generator = m_settings.signalGenerator;
    switch (generator.picture) {
    case 3:
        if (!generator.picturePath.empty()) {
            for (const char* pattern : kPictureTypes)
                listFilesInDir(generator.picturePath, pattern, m_files);
        }
        break;
    case 2:
        m_pictureOpen = m_picture.open(generator.picturePath);
        break;
    case 1:
        m_pictureOpen = m_picture.open(runTimeFile(colourBarFile(m_settings.resolution)));
        break;
    default:
        break;
    }
}

std::shared_ptr<TessarayVideoFrameBuffer> SignalGeneratorEngine::buildVideo()
{
    void* block = m_frameSize ? m_videoAllocator->alloc(m_frameSize) : nullptr;
    if (!block)
        return nullptr;
    auto buffer = std::make_shared<TessarayVideoFrameBuffer>(block, uint32_t(m_settings.height), uint32_t(m_pitch),
                                                             nullptr, true, m_videoAllocator);
    fillPicture(static_cast<uint8_t*>(block));
    buffer->setUsedLength(buffer->size());
    return buffer;
}

// Whatever cannot be shown, be it an unopened picture, an empty sequence or an unknown mode, ends
// as a black frame, so the block is written in every case.
void SignalGeneratorEngine::fillPicture(uint8_t* block)
{
    switch (m_settings.signalGenerator.picture) {
    case 1:
    case 2:
        if (m_pictureOpen) {
            putPicture(block);
            return;
        }
        break;
    case 3:
        if (!m_files.empty()) {
            const bool opened = m_picture.open(m_files[m_fileIndex]);
            // The index moves on even when the file could not be opened, so a bad file costs one
            // black frame and does not stall the sequence. Three files run 0, 1, 2, 0.
            m_fileIndex = (m_fileIndex + 1) % m_files.size();
            if (opened) {
                putPicture(block);
                return;
            }
        }
        break;
    default:
        break;
    }
    fillBlack(block, m_frameSize, m_settings.pixelFormat);
}

void SignalGeneratorEngine::putPicture(uint8_t* block)
{
    // The reader already made the picture in the pixel format of the settings, so at equal
    // resolution a plain copy is enough. The smaller of the two sizes bounds it.
    if (m_picture.resolution() == m_settings.resolution) {
        std::memcpy(block, m_picture.picture().data(), std::min(m_frameSize, m_picture.picture().size()));
        return;
    }
    // What the conversion does not cover (a picture of no standard size) stays black.
    fillBlack(block, m_frameSize, m_settings.pixelFormat);
    ConvertFrame(m_picture.picture().data(), block, m_picture.pixelFormat(), m_settings.pixelFormat,
                 m_picture.resolution(), m_settings.resolution, kScaleWhole, kConvertStripes);
}

std::shared_ptr<TessarayAudioFrameBuffer> SignalGeneratorEngine::buildAudio()
{
    if (!m_channels || !m_audioAllocator)
        return nullptr;
    // The count depends on the frame number because some rates have no whole number of samples per
    // frame: 29.97 needs 1601.6 on average at 48 kHz. buildFrame raises m_framesGenerated after
    // this call, so the first frame asks with 0.
    const uint32_t samples = getAudioSamplesForFrame(m_framesGenerated, m_settings.frameRate, m_settings.interlaced);
    const size_t bytes = size_t(samples) * m_channels * kBytesPerSample;
    void* block = bytes ? m_audioAllocator->alloc(bytes) : nullptr;
    if (!block)
        return nullptr;
    auto buffer = std::make_shared<TessarayAudioFrameBuffer>(block, m_channels, samples, kBytesPerSample, nullptr, 0,
                                                             true, m_audioAllocator);
    if (m_settings.signalGenerator.enabledTone)
        fillTones(static_cast<uint8_t*>(block), samples);
    else if (m_wave.isOpen())
        fillFromFile(static_cast<uint8_t*>(block), samples);
    else
        std::memset(block, 0, bytes);
    // Only delivered samples count; when no block was available the position stays where it was.
    m_position += samples;
    buffer->setUsedLength(bytes);
    return buffer;
}

void SignalGeneratorEngine::fillTones(uint8_t* block, uint32_t samples)
{
    // The cycle is checked once per frame, so it changes on frame borders. With a 1 s tone, a 0.5
    // s break and 1920 samples a frame, frames 0 to 25 sound, because position 48000 is not yet
    // past the tone; frames 26 to 37 are the break, and position 72960 then restarts at 0.
    if (m_toneSamples + m_breakSamples < m_position)
        m_position = 0;
    const bool* breaks = m_settings.signalGenerator.breakSettings;
    const size_t frameBytes = size_t{m_channels} * kBytesPerSample;
    for (uint32_t c = 0; c < m_channels; ++c) {
        // Samples are interleaved: with two channels, channel 1 has its samples at bytes 3, 9, 15
        // and so on.
        uint8_t* channel = block + size_t{c} * kBytesPerSample;
        const bool inBreak = breaks && breaks[c] && m_position > m_toneSamples;
        if (m_tones[c] && !inBreak) {
            m_tones[c]->generate(channel, samples, m_channels);
            continue;
        }
        for (uint32_t s = 0; s < samples; ++s)
            std::memset(channel + s * frameBytes, 0, kBytesPerSample);
    }
}

void SignalGeneratorEngine::fillFromFile(uint8_t* block, uint32_t samples)
{
    if (m_wave.sampleCount() < int64_t(m_position))
        m_position = 0;
    // Samples that already have 3 bytes go straight into the frame's block.
    if (m_waveSampleBytes == kBytesPerSample) {
        m_wave.readSamples(block, samples, int64_t(m_position));
        return;
    }
    // Other sizes pass through a scratch block in the file's layout: 1920 samples of 16-bit stereo
    // are 7680 bytes there and 11520 in the frame.
    m_waveScratch.resize(size_t(samples) * m_wave.blockAlignment());
    m_wave.readSamples(m_waveScratch.data(), samples, int64_t(m_position));
    const SampleConverter convert = selectSampleConverter(m_waveSampleBytes, false, false, kBytesPerSample);
    convert(m_waveScratch.data(), block, samples * m_channels, m_waveSampleBytes);
}

std::shared_ptr<TessarayFrame> SignalGeneratorEngine::buildFrame(TessarayTimecodeDevice* timecodeDevice,
                                                                 TessarayTimecodeDevice* channelTimecodeDevice)
{
    auto audio = buildAudio();
    auto video = buildVideo();
    // A frame without a picture is given up before the count and the timecode move, so the next
    // frame carries the timecode this one would have had. Missing audio, in contrast, does not
    // stop the frame.
    if (!video) {
        TSY_LOG("SignalGenerator: no picture block for a %dx%d frame", m_settings.width, m_settings.height);
        return nullptr;
    }
    auto frame = std::make_shared<TessarayFrame>(0, std::move(video), std::move(audio));
    ++m_framesGenerated;
    // The value is stored before it is advanced, so the first frame carries the start time.
    frame->setTimecode(TimecodeSourceSdi, m_timecode);
    m_timecode.incrementFrame(m_timecode.tcBase);
    if (timecodeDevice) {
        TessarayTimecode ltc;
        ltc.value() = timecodeDevice->read();
        frame->setTimecode(TimecodeSourceAdrienne, ltc);
        // Choosing this key here makes the system-time fallback below skip itself.
        if (ltc.isIrig())
            frame->setTimeOfDayKey(TimecodeSourceAdrienne);
    }
    if (channelTimecodeDevice) {
        TessarayTimecode channel;
        channel.value() = channelTimecodeDevice->read();
        // The device supplies just the value; the rate fields are filled from the settings.
        channel.rateCode = m_settings.frameRate;
        channel.interlaced = m_settings.interlaced;
        channel.tcBase = getTimecodeBase(m_settings.frameRate, m_settings.interlaced);
        channel.frameDuration = TessarayFramerateToTimebase(m_settings.frameRate, m_settings.interlaced);
        frame->setTimecode(TimecodeSourceTriggerTimer, channel);
    }
    frame->setCaptureTime(systemTimeUtcNow());
    if (frame->timeOfDayKey() == TimecodeSourceNone) {
        TessarayTimecode timeOfDay;
        timeOfDay.setIrigFromSystemTime(systemTimeLocalNow());
        frame->setTimecode(TimecodeSourceIrigSystime, timeOfDay);
        frame->setTimeOfDayKey(TimecodeSourceIrigSystime);
    }
    return frame;
}
