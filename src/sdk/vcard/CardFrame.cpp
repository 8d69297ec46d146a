#include "sdk/vcard/CardFrame.h"

#include "sdk/vcard/PicturePacker.h"

namespace vcard {

CardFramePtr makeBlackFrame(const VideoFormat& format, PixelLayout layout, uint32_t audioChannels, uint32_t samples)
{
    auto frame = std::make_shared<CardFrame>();
    frame->format = format;
    frame->layout = layout;
    frame->rowBytes = rowBytes(layout, format.width);
    frame->video.resize(static_cast<size_t>(frame->rowBytes) * static_cast<size_t>(format.height));
    fillBlackRows(layout, frame->video.data(), frame->rowBytes, format.height);
    frame->audioChannels = audioChannels;
    frame->audio.assign(static_cast<size_t>(audioChannels) * samples, 0);
    return frame;
}

} // namespace vcard
