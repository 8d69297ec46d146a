#pragma once
// Plays stereoscopic frames out of two output channels of one Bluefish444 card: the left-eye
// picture on the first channel and the right-eye picture on the second, into the same card
// buffer on the same interrupt, with the same audio and timecode on both. A frame with no
// right-eye picture shows its one picture on both outputs.

#include "output/BluefishBaseOutputStreamer.h"

class Bluefish3DOutputStreamer final : public BluefishBaseOutputStreamer {
    Q_OBJECT

public:
    // `channels`: the left-eye channel, then the right-eye channel.
    using BluefishBaseOutputStreamer::BluefishBaseOutputStreamer;

    // Both eyes from the video allocator; null (nothing kept) when either block cannot be had.
    TessarayVideoFrameBuffer* allocVideoFrame() override;
    bool isStereo3D() const override { return true; }
    std::string outputName() const override { return "Bluefish3DOutput"; }
    int32_t writeVideoFrame(const TessarayVideoFrameBuffer& buffer) override;
};
