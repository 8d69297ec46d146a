#pragma once
// The encoder parameters one encoder of a channel records with, as its settings, the project's
// input and the channel's settings give them. The tape name and the burn-ins are left to the
// caller; the asset-service password never enters the record.

#include "encode/TessarayEncoderParams.h"

#include <optional>

class ChannelSpecificSettings;
class EncodeSettings;
class ProjectSettings;

struct EncoderParamsContext {
    size_t encoderIndex = 0;
    bool insertOrSeekInFile = false; // writes into existing files: no segments
    bool dropFrame = false;          // of the input source
    // The insert's audio routing while an insert is recorded, else none (the encoder's own).
    std::optional<TessarayAudioRoutingData> insertRouting;
};

// True when `resolution` and `pixelFormat` can carry HDR: a 10-bit or wider format and a
// picture larger than standard definition.
bool hdrCapable(int32_t pixelFormat, int32_t resolution);

TessarayEncoderParams encoderParamsFromSettings(EncodeSettings& encoder, const ProjectSettings& project,
                                                const ChannelSpecificSettings& channel,
                                                const EncoderParamsContext& context);
