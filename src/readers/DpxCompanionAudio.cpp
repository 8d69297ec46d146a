#include "readers/DpxCompanionAudio.h"

#include "utils/FileHelpers.h"

#include <algorithm>
#include <cstring>

namespace {

// As many channels as any input of the system delivers (quad-link SDI carries 64); a file that
// would take the clip beyond them is damaged or not one of a recording's companions.
constexpr uint32_t kMostChannels = 64;
// Sample widths of PCM audio that the system's audio buffers carry.
constexpr uint32_t kWidestSample = 4;

} // namespace

void DpxCompanionAudio::open(const std::string& folder)
{
    close();
    std::vector<std::string> paths;
    listFilesInDir(folder, "*.wav", paths);
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        auto file = std::make_unique<WaveReader>();
        if (!file->open(path))
            continue;
        const uint32_t channels = file->channelCount(), blockAlign = file->blockAlignment();
        const uint32_t width = channels ? blockAlign / channels : 0;
        const bool fits = width >= 1 && width <= kWidestSample && width * channels == blockAlign &&
                          m_channels + channels <= kMostChannels && (m_files.empty() || width == m_bytesPerSample);
        if (!fits)
            continue;
        logWhereCutShort("TessarayDPXReader", path, *file);
        m_bytesPerSample = width;
        m_channels += channels;
        m_files.push_back(std::move(file));
    }
}

void DpxCompanionAudio::close()
{
    m_files.clear();
    m_channels = 0;
    m_bytesPerSample = 0;
}

void DpxCompanionAudio::read(int64_t first, uint32_t count, uint8_t* block)
{
    const size_t width = m_bytesPerSample, frameStride = size_t(m_channels) * width;
    size_t channel = 0;
    for (const auto& file : m_files) {
        const size_t channels = file->channelCount(), fileStride = file->blockAlignment();
        m_working.resize(std::max(m_working.size(), size_t(count) * fileStride));
        if (!file->readSamples(m_working.data(), count, first))
            std::memset(m_working.data(), 0, size_t(count) * fileStride);
        for (size_t j = 0; j < count; ++j)
            std::memcpy(block + j * frameStride + channel * width, m_working.data() + j * fileStride,
                        channels * width);
        channel += channels;
    }
}
