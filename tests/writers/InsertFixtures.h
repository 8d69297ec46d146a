#pragma once
// What the insert writers' tests share: pictures and sound to insert, made so that every frame
// differs, and the hashes FFmpeg gives of a file's packets, by which an insert is checked.

#include "../support/RunTool.h"
#include "MediaFixtures.h"

#include "buffers/TessarayAudioFrameBuffer.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline std::string md5(const Bytes& bytes)
{
    return QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

// Per stream, the MD5 of every packet as FFmpeg demuxes it, or (`decoded`) of every frame as
// it decodes it.
using PacketHashes = std::map<int, std::vector<std::string>>;
inline PacketHashes packetHashes(const std::string& path, bool decoded = false)
{
    PacketHashes hashes;
    std::istringstream lines(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0" +
                                     (decoded ? "" : " -c copy") + " -f framemd5 -"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const int stream = std::stoi(line);
        hashes[stream].push_back(framemd5Hash(line));
    }
    return hashes;
}

inline std::shared_ptr<TessarayFrameBuffer> pictureBuffer(Bytes& bytes)
{
    auto buffer = std::make_shared<TessarayFrameBuffer>(bytes.data(), bytes.size(), nullptr, false, nullptr);
    buffer->setUsedLength(bytes.size());
    return buffer;
}

// Interleaved samples whose bytes say which frame, channel and sample they are.
inline Bytes soundSamples(uint32_t frame, uint32_t channels, uint32_t samples, uint32_t width)
{
    Bytes pcm(size_t{samples} * channels * width);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = uint8_t(i * 7 + frame * 13 + i / width);
    return pcm;
}

inline std::shared_ptr<TessarayAudioFrameBuffer> soundBuffer(Bytes& pcm, uint32_t channels, uint32_t width)
{
    const auto samples = uint32_t(pcm.size() / channels / width);
    auto buffer = std::make_shared<TessarayAudioFrameBuffer>(pcm.data(), channels, samples, width, nullptr, 0, false, nullptr);
    buffer->setUsedLength(pcm.size());
    return buffer;
}

// One channel (or a run of them) out of interleaved samples.
inline Bytes channelsOf(const Bytes& pcm, uint32_t channels, uint32_t width, uint32_t first, uint32_t count)
{
    Bytes out;
    for (size_t at = 0; at < pcm.size(); at += size_t{channels} * width)
        out.insert(out.end(), pcm.begin() + ptrdiff_t(at + first * width), pcm.begin() + ptrdiff_t(at + (first + count) * width));
    return out;
}
