#include "output/OverlaySizeRelay.h"

#include "output/TessarayOutputMgr.h"

void OverlaySizeRelay::charTimecodeSizeUpdated(int32_t width, int32_t height)
{
    emit m.charTimecodeSizeUpdated(width, height);
}

void OverlaySizeRelay::charRemTimecodeSizeUpdated(int32_t width, int32_t height)
{
    emit m.charRemTimecodeSizeUpdated(width, height);
}

void OverlaySizeRelay::fileNameSizeUpdated(int32_t width, int32_t height) { emit m.fileNameSizeUpdated(width, height); }

void OverlaySizeRelay::gpsSizeUpdated(int32_t width, int32_t height) { emit m.gpsSizeUpdated(width, height); }

void OverlaySizeRelay::userTextSizeUpdated(int32_t width, int32_t height) { emit m.userTextSizeUpdated(width, height); }

void OverlaySizeRelay::masterAudioLevelsWidthUpdated(int32_t width) { emit m.masterAudioLevelsWidthUpdated(width); }

void OverlaySizeRelay::masterAudioLevelsHeightUpdated(int32_t height) { emit m.masterAudioLevelsHeightUpdated(height); }

void OverlaySizeRelay::proxyAudioLevelsWidthUpdated(int32_t width) { emit m.proxyAudioLevelsWidthUpdated(width); }

void OverlaySizeRelay::proxyAudioLevelsHeightUpdated(int32_t height) { emit m.proxyAudioLevelsHeightUpdated(height); }

void OverlaySizeRelay::playbackAudioLevelsWidthUpdated(int32_t width)
{
    emit m.playbackAudioLevelsWidthUpdated(width);
}

void OverlaySizeRelay::playbackAudioLevelsHeightUpdated(int32_t height)
{
    emit m.playbackAudioLevelsHeightUpdated(height);
}

void fillOverlaySettings(OverlayFilterSettings& settings, const FrameGeometry& geometry,
                         TessarayPixelFormat_t pixelFormat, const TessarayOverlaySwitches& switches,
                         const CharacterOutputSettings& layout, OverlaySizeRelay& relay,
                         std::shared_ptr<TessarayAllocator> pictures)
{
    settings.geometry = geometry;
    settings.pixelFormat = pixelFormat;
    settings.timecodeBlock = switches.timecode;
    settings.remTimecodeBlock = switches.remTimecode;
    settings.fileNameBlock = switches.fileName;
    settings.gpsBlock = switches.gps;
    settings.userTextBlock = switches.userText;
    settings.callback = &relay;
    settings.allocator = std::move(pictures);
    settings.layout.copyFrom(layout);
}
