#pragma once
// IMX (D-10) at 30, 40 and 50 Mb/s (qualities 1500, 1501, 1502) coded by the media toolkit.
// The toolkit is described by the files of the folder "XML" beside the program; the picture goes
// to it with its black vertical-interval lines above, HD pictures first scaled to SD.

#include "encode/AmtToolkitEncoder.h"

#include <string>

class TessarayIMXEncoder final : public AmtToolkitEncoder {
public:
    static constexpr int32_t kSlots = 16;

    explicit TessarayIMXEncoder(const TessarayEncoderParams& params);
    // The same with the description files read from `descriptionFolder`.
    TessarayIMXEncoder(const TessarayEncoderParams& params, const std::string& descriptionFolder);

    int encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize, int32_t frameNumber,
                  const std::string& timecodeText, int64_t captureTime) override;

    // The folder "XML" beside the running program.
    static std::string defaultDescriptionFolder();

private:
    bool readDescriptions(const std::string& folder);
};
