/*
 * Feeds an input from the frame an output aired last. nativeFormat reports that frame's format,
 * and render builds a new frame from it in the requested layout and channel count, without scaling
 * the picture or resampling the audio. The aired frame is only read, as others may hold it too.
 */
#include "sdk/vcard/LoopbackSource.h"

#include "sdk/vcard/PicturePacker.h"

#include <algorithm>

namespace vcard {

namespace {

std::vector<uint8_t> convertPicture(const std::vector<uint8_t>& from, const CardFrame& aired, PixelLayout layout,
                                    uint32_t pitch)
{
    // The pitch must match as well, because the bytes are copied whole, including any padding at
    // the row ends.
    if (aired.layout == layout && aired.rowBytes == pitch)
        return from;
    std::vector<uint8_t> to(static_cast<size_t>(pitch) * static_cast<size_t>(aired.format.height));
    // One planar line serves as the intermediate for all rows, so any pair of layouts needs just
    // an unpack and a pack.
    PlanarLine line(aired.format.width);
    for (int row = 0; row < aired.format.height; ++row) {
        unpackLine(aired.layout, from.data() + static_cast<size_t>(row) * aired.rowBytes, line);
        packLine(layout, line, to.data() + static_cast<size_t>(row) * pitch);
    }
    return to;
}

} // namespace

LoopbackSource::LoopbackSource(std::shared_ptr<OutputPort> output) : output_(std::move(output)) {}

std::optional<VideoFormat> LoopbackSource::nativeFormat() const
{
    const auto aired = output_->lastAired();
    return aired ? std::optional(aired->format) : std::nullopt;
}

CardFramePtr LoopbackSource::render(const FrameRequest& request)
{
    const auto aired = output_->lastAired();
    // The output is read afresh here, so its format may have changed since nativeFormat was asked;
    // a mismatch yields no frame.
    if (!aired || aired->format != request.format)
        return nullptr;
    auto frame = std::make_shared<CardFrame>();
    frame->format = aired->format;
    frame->layout = request.layout;
    frame->rowBytes = rowBytes(request.layout, aired->format.width);
    frame->video = convertPicture(aired->video, *aired, request.layout, frame->rowBytes);
    // If a mono picture was aired, a stereo request gets the same picture for both eyes.
    if (request.stereo)
        frame->rightVideo = aired->rightVideo.empty() ? frame->video
                                                      : convertPicture(aired->rightVideo, *aired, request.layout, frame->rowBytes);
    // Ancillary data is passed on only when the layout is unchanged; it is not converted.
    if (aired->layout == request.layout)
        frame->vanc = aired->vanc;
    frame->timecode = aired->timecode;
    frame->sourceFrame = aired->sourceFrame;
    frame->audioChannels = request.audioChannels;
    // The sample count comes from the aired frame, not from the request's tick, so its audio
    // passes through whole.
    const uint32_t samples = aired->audioSampleFrames();
    frame->audio.assign(static_cast<size_t>(samples) * request.audioChannels, 0);
    // Iterators rather than element addresses: either side may have no audio at all.
    const uint32_t shared = std::min(aired->audioChannels, request.audioChannels);
    // With 2 channels aired and 8 requested, each sample frame fills the first 2 and leaves 6
    // silent; with 16 aired, the last 8 are dropped.
    for (uint32_t s = 0; s < samples; ++s)
        std::copy_n(aired->audio.begin() + static_cast<long>(s) * aired->audioChannels, shared,
                    frame->audio.begin() + static_cast<long>(s) * request.audioChannels);
    return frame;
}

} // namespace vcard
