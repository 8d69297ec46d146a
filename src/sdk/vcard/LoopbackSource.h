#pragma once
// An input wired to one of the board's outputs: it carries the frame that output aired last,
// converted to the input's layout and channel count, or no signal while nothing has aired.

#include "sdk/vcard/OutputPort.h"
#include "sdk/vcard/SignalSource.h"

namespace vcard {

class LoopbackSource final : public SignalSource {
public:
    explicit LoopbackSource(std::shared_ptr<OutputPort> output);

    CardFramePtr render(const FrameRequest& request) override;
    std::optional<VideoFormat> nativeFormat() const override;

private:
    std::shared_ptr<OutputPort> output_;
};

} // namespace vcard
