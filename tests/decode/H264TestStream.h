#pragma once
// An H.264 stream made by ffmpeg's libx264 from a moving, noisy picture (B-frames, an IDR
// picture every 6), split into access units in both byte forms, with ffmpeg's own decode of it
// in display order, packed as 8-bit 4:2:2 (Cb Y Cr Y) with each chroma row serving two rows.
// (ffmpeg's own 4:2:2 conversion filters the chroma, so it is not the packing to compare with.)

#include "codec/NalUnits.h"
#include "encode/h264/AvcDecoderConfig.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <string>
#include <vector>

struct H264TestStream {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> annexB; // access units in decoding order
    std::vector<std::vector<uint8_t>> lengthPrefixed;
    std::vector<bool> idr;
    std::vector<uint8_t> avcConfig;
    std::vector<std::vector<uint8_t>> reference; // display order

    size_t pictureSize() const { return size_t(width) * size_t(height) * 2; }
};

// A 4:2:0 picture of ffmpeg's, packed.
inline std::vector<uint8_t> packReference(const uint8_t* planes, int width, int height)
{
    const size_t lumaSize = size_t(width) * size_t(height);
    const uint8_t* cb = planes + lumaSize;
    const uint8_t* cr = cb + lumaSize / 4;
    std::vector<uint8_t> packed(lumaSize * 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t out = (size_t(y) * size_t(width) + size_t(x)) * 2;
            const size_t chroma = size_t(y / 2) * size_t(width / 2) + size_t(x / 2);
            packed[out] = x % 2 ? cr[chroma] : cb[chroma];
            packed[out + 1] = planes[size_t(y) * size_t(width) + size_t(x)];
        }
    return packed;
}

// Without `withReference` the stream is not decoded by ffmpeg.
inline H264TestStream makeH264TestStream(int width, int height, bool interlaced, int frames, bool withReference = true)
{
    TempFolder folder;
    const std::string stream = folder / "stream.h264";
    const std::string pictures = folder / "pictures.yuv";
    H264TestStream result;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string encode = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=" + size
                               + ":rate=25,noise=alls=20:allf=t -frames:v " + std::to_string(frames)
                               + " -c:v libx264 -preset veryfast -bf 2 -g 6 -pix_fmt yuv420p"
                               + (interlaced ? " -flags +ildct+ilme -x264-params aud=1:tff=1" : " -x264-params aud=1")
                               + " -f h264 " + shellQuote(stream);
    const std::string decode = "ffmpeg -nostdin -v error -y -i " + shellQuote(stream)
                               + " -fps_mode passthrough -f rawvideo -pix_fmt yuv420p " + shellQuote(pictures);
    if (runQuietly(encode) != 0 || (withReference && runQuietly(decode) != 0))
        return result;
    const std::vector<uint8_t> bytes = readFileBytes(stream);
    const std::vector<uint8_t> decoded = readFileBytes(pictures);
    result.width = width;
    result.height = height;
    // Each access unit opens with its delimiter (type 9).
    for (const NalUnit& unit : splitAnnexB(bytes.data(), bytes.size())) {
        if (unit.type() == 9 || result.annexB.empty()) {
            result.annexB.emplace_back();
            result.idr.push_back(false);
        }
        std::vector<uint8_t>& access = result.annexB.back();
        access.insert(access.end(), {0, 0, 0, 1});
        access.insert(access.end(), unit.data, unit.data + unit.size);
        if (unit.type() == 5)
            result.idr.back() = true;
    }
    std::vector<uint8_t> headers;
    for (const std::vector<uint8_t>& access : result.annexB) {
        result.lengthPrefixed.emplace_back();
        annexBToLengthPrefixed(access.data(), access.size(), KeptUnits::All, result.lengthPrefixed.back(), headers);
    }
    result.avcConfig = buildAvcConfig(headers.data(), headers.size());
    const size_t planesSize = size_t(width) * size_t(height) * 3 / 2;
    for (size_t offset = 0; offset + planesSize <= decoded.size(); offset += planesSize)
        result.reference.push_back(packReference(decoded.data() + offset, width, height));
    return result;
}
