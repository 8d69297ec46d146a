#include "writers/dpx/TessarayDPXWriter.h"

#include "base/CreateDeepDir.h"
#include "base/TessarayDbg.h"
#include "utils/PathHelpers.h"
#include "writers/PcmChannels.h"
#include "writers/dpx/DpxFrameFile.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr uint32_t kWavBytesPerSample = 3;
WaveStartTime waveStartTime(const TessarayTimecode& timecode)
{
    const int32_t frames = timecode.irig ? timecode.tcBase * timecode.milliseconds / 1000 : timecode.frames;
    return {timecode.hours, timecode.minutes, timecode.seconds, frames, timecode.tcBase};
}

} // namespace

bool TessarayDPXWriter::open(const std::string& path, const TessarayEncoderParams& params)
{
    close();
    std::string trimmed = path;
    trimString(trimmed);
    normalizePath(trimmed, {.stripTrailingSeparators = true});
    m_folder = trimmed;
    m_baseName = getFileName(trimmed);
    m_params = params;
    if (createDeepDir(m_folder) != TSY_OK)
        TSY_LOG("DPX: cannot make the folder '%s'", m_folder.c_str());
    m_open = true;
    return true;
}

void TessarayDPXWriter::close()
{
    for (const auto& wave : m_waves) {
        if (!wave->close())
            TSY_LOG("DPX: a WAV file of '%s' was not completed", m_folder.c_str());
    }
    m_waves.clear();
    m_roomLogged = false;
    m_open = false;
}

void TessarayDPXWriter::getFileList(std::vector<WriterFileEntry>& files)
{
    files.clear();
    files.push_back({m_folder, TsyMediaFileType::DPXFolder});
}

std::string TessarayDPXWriter::framePath(const TessarayTimecode& timecode) const
{
    char number[16];
    std::snprintf(number, sizeof number, ".%08u.dpx", timecode.toFrames(timecode.tcBase));
    return m_folder + "/" + m_baseName + number;
}

bool TessarayDPXWriter::writeFrame(uint32_t, const std::shared_ptr<TessarayFrameBuffer>& video,
                                   const std::shared_ptr<TessarayAudioFrameBuffer>& audio,
                                   const TessarayTimecode& timecode, int32_t&)
{
    if (!m_open || !video || !video->data())
        return false;
    if (audio && !(isUsableSound(*audio) && openWaves(timecode) && reserveSoundRoom(*audio)))
        return false;
    // A frame whose file exists (a repeated timecode) must not replace it. A frame whose picture
    // is refused adds no sound either, so that the sound ends with the last picture.
    const std::string path = framePath(timecode);
    if (!writeDpxFrameFile(path, DpxFileWriter::Mode::CreateNew, m_params, *video, &timecode, m_packed))
        return false;
    return !audio || writeSound(*audio);
}

bool TessarayDPXWriter::openWaves(const TessarayTimecode& timecode)
{
    if (!m_waves.empty())
        return true;
    const auto channels = uint32_t(std::max(m_params.numAudioChannels, 0));
    for (uint32_t i = 0; i < channels; ++i) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%02u.wav", i);
        auto wave = std::make_unique<WaveWriter>();
        if (!wave->open(m_folder + "/" + m_baseName + suffix, kWavBytesPerSample, waveStartTime(timecode))) {
            TSY_LOG("DPX: cannot make the WAV file of channel %u in '%s'", i, m_folder.c_str());
            m_waves.clear();
            return false;
        }
        m_waves.push_back(std::move(wave));
    }
    return true;
}

bool TessarayDPXWriter::reserveSoundRoom(const TessarayAudioFrameBuffer& audio)
{
    const auto bytes = uint32_t(audio.sampleCount() * kWavBytesPerSample);
    for (const auto& wave : m_waves) {
        if (!wave->reserve(bytes)) {
            if (!m_roomLogged)
                TSY_LOG("DPX: the disk of '%s' is full; the frame is refused and the take keeps the frames before it",
                        m_folder.c_str());
            m_roomLogged = true;
            return false;
        }
    }
    return true;
}

bool TessarayDPXWriter::writeSound(const TessarayAudioFrameBuffer& audio)
{
    bool ok = true;
    for (uint32_t i = 0; i < m_waves.size(); ++i) {
        // A channel the buffer does not bring is silent.
        std::vector<uint8_t> samples = i < audio.channelCount()
                                           ? packChannels(audio, i, 1, kWavBytesPerSample)
                                           : std::vector<uint8_t>(size_t{audio.sampleCount()} * kWavBytesPerSample);
        ok = m_waves[i]->write(samples.data(), uint32_t(samples.size())) && ok;
        // Each picture is a whole file of its own: the sound is made readable with each one.
        ok = m_waves[i]->refresh() && ok;
    }
    return ok;
}
