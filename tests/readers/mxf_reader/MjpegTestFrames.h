#pragma once
// Motion-JPEG essence for the scanning tests: images with a marker segment, stuffed FF bytes
// and a restart marker in their coded data, put together into frames of one or two images.

#include "ParserTestSupport.h"

#include <random>

// One JPEG image: start, an application segment, entropy-coded bytes with a stuffed FF and a
// restart marker, end.
inline Bytes jpegImage(int index, size_t codedBytes)
{
    Bytes image = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x07, 0xff, 0xd9, 0xff, 0x00, uint8_t(index)};
    std::mt19937 random{uint32_t(index)};
    for (size_t i = 0; i < codedBytes; ++i) {
        const auto byte = uint8_t(random());
        image.push_back(byte);
        if (byte == 0xff)
            image.push_back(0x00);
        if (i == codedBytes / 2) {
            image.push_back(0xff);
            image.push_back(0xd3);
        }
    }
    image.push_back(0xff);
    image.push_back(0xd9);
    return image;
}

struct MjpegClip {
    Bytes essence;
    std::vector<Bytes> frames;
};

// Frames of one or two images of varying sizes, several across the 4096-byte scan buffer.
inline MjpegClip mjpegClip(int frameCount, int imagesPerFrame)
{
    MjpegClip clip;
    for (int f = 0; f < frameCount; ++f) {
        Bytes frame;
        for (int i = 0; i < imagesPerFrame; ++i) {
            const Bytes image = jpegImage(f * 2 + i, 500 + size_t(f * 1700 + i * 300) % 6000);
            frame.insert(frame.end(), image.begin(), image.end());
        }
        clip.essence.insert(clip.essence.end(), frame.begin(), frame.end());
        clip.frames.push_back(std::move(frame));
    }
    return clip;
}
