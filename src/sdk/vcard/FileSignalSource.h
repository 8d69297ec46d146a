#pragma once
// An input fed by a media file, decoded with libavformat/libavcodec: each tick takes the
// next picture of the file, scaled to the signal format, and the 48 kHz audio that belongs to
// the frame; the file loops at its end. Timecode runs from a start value as the test
// signal's does. A file that cannot be opened or decoded is refused when the source is made;
// one that fails later carries no signal from then on.

#include "sdk/vcard/FrameRecycler.h"
#include "sdk/vcard/SignalSource.h"

#include <string>

namespace vcard {

class FileSignalSource final : public SignalSource {
public:
    // Null, with the reason in `error`, when the file has no decodable video.
    static std::unique_ptr<FileSignalSource> open(const std::string& path, std::string startTimecode,
                                                  std::string& error);
    ~FileSignalSource() override;

    CardFramePtr render(const FrameRequest& request) override;

private:
    struct Decoder;
    FileSignalSource(std::unique_ptr<Decoder> decoder, std::string startTimecode);

    std::unique_ptr<Decoder> decoder_;
    std::string startTimecode_;
    FrameRecycler frames_;
};

} // namespace vcard
