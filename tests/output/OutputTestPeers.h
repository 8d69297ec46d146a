#pragma once
// The peers of an output manager in its tests: a frame source that counts the ticks passed on
// to it and keeps the frame last told aired, a preview that counts the pictures it is shown,
// headphones that keep what they hear, a LUT file that makes every colour white, and a
// character output with one text block.

#include "buffers/TessarayFrame.h"
#include "filter/TessarayAudioEngine.h"
#include "settings/CharacterOutputSettings.h"
#include "videoio/TessarayOutputStreamer.h"
#include "videoio/TessarayPreviewHandler.h"

#include "../support/TempFolder.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

// Counts the ticks, and keeps the timecode of the last frame told aired.
class CountingSource final : public TessarayOutputStreamerCallback {
public:
    void frameSync() override { ++ticks; }
    void frameAired(const TessarayFrame& frame) override
    {
        std::lock_guard hold(m_lock);
        m_aired = frame.getTimecode().toString();
    }
    std::string aired() const
    {
        std::lock_guard hold(m_lock);
        return m_aired;
    }
    std::atomic<int> ticks{0};

private:
    mutable std::mutex m_lock;
    std::string m_aired;
};

class CountingPreview final : public TessarayPreviewHandler {
public:
    int32_t open() override { return 0; }
    int32_t close() override { return 0; }
    int32_t preview(std::shared_ptr<TessarayVideoFrameBuffer>) override
    {
        ++frames;
        return 0;
    }
    std::atomic<int> frames{0};
};

// Headphones that keep the left samples they are given.
class KeepingHeadphones final : public TessarayAudioEngine {
public:
    void playStereo(const int16_t* samples, uint32_t frames) override
    {
        std::lock_guard hold(lock);
        for (uint32_t f = 0; f < frames; ++f)
            left.push_back(samples[f * 2]);
    }
    size_t count()
    {
        std::lock_guard hold(lock);
        return left.size();
    }
    std::mutex lock;
    std::vector<int16_t> left;
};

// Writes "white.cube" into the folder; returns its path.
inline std::string writeWhiteLut(const TempFolder& folder)
{
    const std::string path = folder / "white.cube";
    std::ofstream cube(path);
    cube << "LUT_3D_SIZE 2\n";
    for (int i = 0; i < 8; ++i)
        cube << "1.0 1.0 1.0\n";
    return path;
}

// The user text "Camera A" in a 300 x 40 block at the left, half way down.
inline void showUserText(CharacterOutputSettings& layout)
{
    UserTextBlockSettings& userText = *layout.userText();
    userText.setTextEnabled(true);
    userText.setText(QStringLiteral("Camera A"));
    userText.setX(0);
    userText.setY(0.5);
    userText.setFontSize(20);
    userText.setWidth(300);
    userText.setHeight(40);
}
