#pragma once
// Generated recording material for the writer and record-road tests: colour bars in v210 with
// the frame's number stamped into its first pixel (so every picture differs), and 24-bit tones
// of 200 Hz times the channel number. Also the checks of what ffprobe and ffmpeg read back.

#include "../support/BarsAndTones.h"
#include "../support/RunTool.h"

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayCachedAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/FrameGeometry.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class MediaFixtures {
public:
    static constexpr uint32_t kSampleRate = 48000;
    static constexpr uint32_t kBytesPerSample = 3;

    // Pictures of `resolution` in v210; audio of `channels` channels.
    MediaFixtures(TessarayResolution_t resolution, uint32_t channels) : m_channels(channels)
    {
        bool interlaced = false;
        getFrameGeometry(m_width, m_height, interlaced, resolution);
        m_pitch = uint32_t(getPitch(TsyPixelFormat::YUV10, m_width));
        m_bars.resize(size_t(m_pitch) * uint32_t(m_height));
        v210Bars(m_bars.data(), m_width, m_height, m_pitch);
    }

    uint64_t pictureSize() const { return m_bars.size(); }

    std::shared_ptr<TessarayVideoFrameBuffer> picture(uint32_t index)
    {
        void* block = m_allocator->alloc(m_bars.size());
        std::memcpy(block, m_bars.data(), m_bars.size());
        // The first pixel's luma carries the index, always a legal 10-bit value.
        auto* word = static_cast<uint32_t*>(block);
        word[0] = (word[0] & ~(0x3FFu << 10)) | ((64u + index % 800u) << 10);
        auto buffer = std::make_shared<TessarayVideoFrameBuffer>(block, uint32_t(m_height), m_pitch, nullptr, true,
                                                                 m_allocator);
        buffer->setUsedLength(m_bars.size());
        return buffer;
    }

    // The next `samples` sample frames of the tones.
    std::shared_ptr<TessarayAudioFrameBuffer> audio(uint32_t samples)
    {
        const size_t bytes = size_t(samples) * m_channels * kBytesPerSample;
        auto* block = static_cast<uint8_t*>(m_allocator->alloc(bytes));
        tones24(block, samples, m_channels, m_position);
        m_position += samples;
        auto buffer = std::make_shared<TessarayAudioFrameBuffer>(block, m_channels, samples, kBytesPerSample, nullptr,
                                                                 0, true, m_allocator);
        buffer->setUsedLength(bytes);
        return buffer;
    }

    static std::string md5(const uint8_t* data, uint64_t size)
    {
        return QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)),
                                        QCryptographicHash::Md5)
            .toHex()
            .toStdString();
    }

private:
    AlignedAllocator m_alignedBlocks;
    std::shared_ptr<TessarayCachedAllocator> m_allocator =
        std::make_shared<TessarayCachedAllocator>(&m_alignedBlocks, 16, "MediaFixtures");
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_pitch = 0;
    uint32_t m_channels;
    uint64_t m_position = 0;
    std::vector<uint8_t> m_bars;
};

// What ffprobe reads of a file's streams: "key=value" lines, one stream after the other.
inline std::string probeStreams(const std::string& path)
{
    return runTool("ffprobe -v error -count_frames -show_entries "
                   "stream=codec_name,codec_tag_string,width,height,r_frame_rate,nb_read_frames,channels,"
                   "sample_rate,nb_read_packets -of default=noprint_wrappers=1 " +
                   shellQuote(path));
}

// What ffmpeg says while decoding the whole file: nothing for a sound file.
inline std::string decodeErrors(const std::string& path)
{
    return runTool("ffmpeg -v error -i " + shellQuote(path) + " -f null - 2>&1");
}

// The hash of a framemd5 line ("stream, dts, pts, duration, size, hash"), not that of any side
// data that follows it.
inline std::string framemd5Hash(const std::string& line)
{
    std::istringstream fields(line);
    std::string field;
    for (int i = 0; i < 6 && std::getline(fields, field, ','); ++i) {
    }
    return field.substr(field.find_first_not_of(' '));
}

// The md5 of every picture packet as ffmpeg reads it, in order.
inline std::vector<std::string> pictureMd5s(const std::string& path)
{
    std::istringstream lines(runTool("ffmpeg -v error -i " + shellQuote(path) + " -map 0:v -c copy -f framemd5 -"));
    std::vector<std::string> sums;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        sums.push_back(framemd5Hash(line));
    }
    return sums;
}

// The md5 of the whole sound stream's bytes.
inline std::string soundMd5(const std::string& path)
{
    const std::string out = runTool("ffmpeg -v error -i " + shellQuote(path) + " -map 0:a -c copy -f md5 -");
    const size_t at = out.find("MD5=");
    return at == std::string::npos ? std::string() : out.substr(at + 4, 32);
}
