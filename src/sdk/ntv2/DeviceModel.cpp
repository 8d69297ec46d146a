#include "sdk/ntv2/DeviceModel.h"

#include "sdk/ntv2/VideoFormatTable.h"
#include "sdk/vcard/Rig.h"

#include <algorithm>

namespace ntv2 {

std::optional<vcard::BoardDescription> describedDevice(NTV2DeviceID id)
{
    const auto rig = vcard::activeRig();
    if (!rig)
        return std::nullopt;
    for (const auto& board : rig->boardsOf(kMaker)) {
        if (board->spec().aja.deviceId == id)
            return board->spec();
    }
    return std::nullopt;
}

NTV2VideoFormatSet supportedFormats(const vcard::BoardDescription& board)
{
    const auto& listed = board.aja.videoFormats;
    NTV2VideoFormatSet formats;
    for (const auto f : allVideoFormats()) {
        if (!listed.empty() && std::find(listed.begin(), listed.end(), f) == listed.end())
            continue;
        if (!board.aja.can4K && wireFormat(f)->height > 1080)
            continue;
        formats.insert(f);
    }
    return formats;
}

uint32_t channelCount(const vcard::BoardDescription& board)
{
    return uint32_t(std::min<size_t>(kNTV2MaxChannels, std::max(board.inputs.size(), board.outputs.size())));
}

NTV2DeviceInfo deviceInfo(const vcard::BoardDescription& board, uint32_t deviceIndex)
{
    NTV2DeviceInfo info;
    info.deviceID = board.aja.deviceId;
    info.deviceIndex = deviceIndex;
    info.deviceIdentifier = board.model;
    const bool sdiIn = board.inputConnections & vcard::kConnectorSdi;
    const bool sdiOut = board.outputConnections & vcard::kConnectorSdi;
    info.numVidInputs = sdiIn ? uint32_t(board.inputs.size()) : 0;
    info.numVidOutputs = sdiOut ? uint32_t(board.outputs.size()) : 0;
    info.numHDMIVidInputs = (board.inputConnections & vcard::kConnectorHdmi) && !board.inputs.empty() ? 1 : 0;
    info.numHDMIVidOutputs = (board.outputConnections & vcard::kConnectorHdmi) && !board.outputs.empty() ? 1 : 0;
    info.numEmbeddedAudioInputChannels = board.inputs.empty() ? 0 : uint32_t(board.maxAudioChannels);
    info.numEmbeddedAudioOutputChannels = board.outputs.empty() ? 0 : uint32_t(board.maxAudioChannels);
    info.numUpConverters = board.aja.upConverters;
    info.numDownConverters = board.aja.downConverters;
    info.multiFormat = board.aja.multiFormat;
    for (const auto& source : board.aja.audioSources) {
        if (source.size() == 4)
            info.audioInSourceList.push_back(uint32_t(uint8_t(source[0])) << 24 | uint32_t(uint8_t(source[1])) << 16
                                             | uint32_t(uint8_t(source[2])) << 8 | uint8_t(source[3]));
    }
    info.numAESAudioInputChannels = board.aja.aesChannels;
    return info;
}

} // namespace ntv2
