#include "Mpeg2TestStreams.h"

#include "../support/RunTool.h"

std::vector<Mpeg2TestFrame> splitMpeg2Frames(const std::vector<uint8_t>& s)
{
    std::vector<Mpeg2TestFrame> frames;
    Mpeg2TestFrame frame;
    bool pictureSeen = false, started = false;
    int gopDisplayStart = 0, framesInGop = 0;
    auto finish = [&](size_t end) {
        frame.length = end - frame.offset;
        frames.push_back(frame);
    };
    for (size_t i = 0; i + 3 < s.size(); ++i) {
        if (s[i] != 0 || s[i + 1] != 0 || s[i + 2] != 1)
            continue;
        const uint8_t code = s[i + 3];
        if (code != 0xB3 && code != 0xB8 && code != 0x00)
            continue;
        if (pictureSeen || !started) {
            if (started)
                finish(i);
            frame = Mpeg2TestFrame{};
            frame.offset = i;
            started = true;
            pictureSeen = false;
        }
        if (code == 0xB3)
            frame.sequenceHeader = true;
        if (code == 0xB8) {
            frame.gopHeader = true;
            gopDisplayStart += framesInGop;
            framesInGop = 0;
        }
        if (code == 0x00 && i + 5 < s.size()) {
            pictureSeen = true;
            frame.temporalReference = (s[i + 4] << 2) | (s[i + 5] >> 6);
            frame.type = (s[i + 5] >> 3) & 7;
            frame.displayIndex = gopDisplayStart + frame.temporalReference;
            ++framesInGop;
        }
        i += 3;
    }
    if (started && pictureSeen)
        finish(s.size());
    return frames;
}

bool makeMpeg2Stream(const std::string& arguments, const std::string& path)
{
    return runQuietly("ffmpeg -nostdin -y -loglevel error " + arguments + " -f mpeg2video " + shellQuote(path)) == 0;
}
