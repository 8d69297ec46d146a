/*
 * Opens a folder's WAV files once and then overwrites their samples frame by frame, leaving
 * headers and lengths alone. Each file's layout is read when the folder is opened, and write turns
 * a sample-frame number into a byte position from it. The order of the file list decides which
 * buffer channels each file receives.
 */
#include "writers/insert/WavSamplesInPlace.h"

#include "utils/FileHelpers.h"
#include "utils/WaveReader.h"
#include "writers/PcmChannels.h"

#include <algorithm>

void WavSamplesInPlace::open(const std::string& folder)
{
    m_files.clear();
    std::vector<std::string> names;
    listFilesInDir(folder, "*.wav", names);
    // Channel numbers grow in digits ("_A9", "_A10"): shorter names come first.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (const std::string& name : names) {
        WaveReader reader;
        if (!reader.open(name) || reader.channelCount() == 0)
            continue;
        File file;
        file.channels = reader.channelCount();
        // A stereo file with six-byte blocks gives 6 / 2 = 3 bytes per sample; widths outside 2 to
        // 4 are left out below.
        file.bytesPerSample = reader.blockAlignment() / reader.channelCount();
        file.dataOffset = reader.dataOffset();
        file.sampleFrames = uint64_t(reader.sampleCount());
        if (file.bytesPerSample < 2 || file.bytesPerSample > 4)
            continue;
        file.stream.reset(std::fopen(name.c_str(), "rb+"));
        if (file.stream)
            m_files.push_back(std::move(file));
    }
}

bool WavSamplesInPlace::write(const TessarayAudioFrameBuffer& audio, uint64_t first,
                              const TessarayEncoderParams& params)
{
    if (m_files.empty())
        return true;
    if (!isUsableSound(audio))
        return false;
    bool ok = true;
    uint32_t channel = 0;
    for (const File& file : m_files) {
        const uint32_t firstChannel = channel;
        // Counted even when the file is then skipped, so that the files after it keep their own
        // channels.
        channel += file.channels;
        bool recorded = channel <= audio.channelCount() && first + audio.sampleCount() <= file.sampleFrames;
        for (uint32_t c = firstChannel; recorded && c < channel; ++c)
            recorded = insertRecordsChannel(params, c);
        if (!recorded)
            continue;
        const std::vector<uint8_t> samples = packChannels(audio, firstChannel, file.channels, file.bytesPerSample);
        // Sample frame 1920 of a stereo 24-bit file lies 1920 * 2 * 3 = 11520 bytes into the
        // sample data.
        const int64_t at = file.dataOffset + int64_t(first * file.channels * file.bytesPerSample);
        ok = fseeko(file.stream.get(), at, SEEK_SET) == 0 &&
             std::fwrite(samples.data(), 1, samples.size(), file.stream.get()) == samples.size() &&
             std::fflush(file.stream.get()) == 0 && ok;
    }
    return ok;
}
