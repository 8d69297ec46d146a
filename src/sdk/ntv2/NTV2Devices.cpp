#include "sdk/ntv2/NTV2Devices.h"

#include "sdk/ntv2/DeviceModel.h"
#include "sdk/ntv2/VideoFormatTable.h"
#include "sdk/vcard/Rig.h"

#include <algorithm>
#include <cstdio>

namespace {

using ntv2::describedDevice;

constexpr NTV2WidgetID kWidgetSdiOut2 = 17;   // SDI outputs 2-4: 17-19
constexpr NTV2WidgetID kWidget3GSdiOut2 = 21; // 3G SDI outputs 2-4: 21-23
constexpr NTV2WidgetID kWidgetSdiOut5 = 69;   // SDI outputs 5-8: 69-72
constexpr NTV2WidgetID kWidgetHdmiOut = 35;

template <typename Fn>
auto answer(NTV2DeviceID id, Fn fn) -> decltype(fn(std::declval<const vcard::BoardDescription&>()))
{
    const auto board = describedDevice(id);
    return board ? fn(*board) : decltype(fn(*board)){};
}

uint32_t perChannel(int configured, const vcard::BoardDescription& b)
{
    return configured < 0 ? ntv2::channelCount(b) : uint32_t(configured);
}

} // namespace

const char* NTV2SdkBuildDate()
{
    return "2026-12-01";
}

std::string NTV2GetSupportedDeviceIDsText()
{
    std::string text;
    const auto rig = vcard::activeRig();
    if (!rig)
        return text;
    std::vector<NTV2DeviceID> ids;
    for (const auto& board : rig->boardsOf(ntv2::kMaker)) {
        if (std::find(ids.begin(), ids.end(), board->spec().aja.deviceId) == ids.end())
            ids.push_back(board->spec().aja.deviceId);
    }
    for (const auto id : ids) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", id);
        if (!text.empty())
            text += ' ';
        text += hex;
    }
    return text;
}

std::string NTV2DeviceIDToString(NTV2DeviceID id)
{
    return answer(id, [](const auto& b) { return b.model; });
}

NTV2InputSource NTV2ChannelToInputSource(NTV2Channel channel)
{
    return channel < kNTV2MaxChannels ? kNTV2InputSourceSdi1 + channel : kNTV2InputSourceInvalid;
}

NTV2TCIndex NTV2ChannelToTimecodeSource(NTV2Channel channel, bool ltc)
{
    if (channel >= kNTV2MaxChannels)
        return kNTV2TCIndexInvalid;
    return channel + 1 + (ltc ? kNTV2MaxChannels : 0);
}

NTV2AudioSystem NTV2ChannelToAudioSystem(NTV2Channel channel)
{
    return channel < kNTV2MaxChannels ? channel : kNTV2AudioSystemNone;
}

NTV2EmbeddedAudioInput NTV2ChannelToEmbeddedAudioInput(NTV2Channel channel)
{
    return std::min(channel, kNTV2MaxChannels - 1);
}

NTV2ReferenceSource NTV2InputSourceToReferenceSource(NTV2InputSource source)
{
    if (source == kNTV2InputSourceAnalog)
        return kNTV2ReferenceAnalog;
    if (source == kNTV2InputSourceHdmi)
        return kNTV2ReferenceHdmi;
    if (source < kNTV2InputSourceSdi1 || source >= kNTV2InputSourceSdi1 + kNTV2MaxChannels)
        return kNTV2ReferenceFreeRun;
    const uint32_t sdi = source - kNTV2InputSourceSdi1; // 0-7
    return sdi < 2 ? kNTV2ReferenceInput1 + sdi : 6 + (sdi - 2);
}

bool NTV2DeviceCanDo4KVideo(NTV2DeviceID id)
{
    return answer(id, [](const auto& b) { return b.aja.can4K; });
}

bool NTV2DeviceCanDoFrameBufferFormat(NTV2DeviceID id, NTV2FrameBufferFormat format)
{
    return answer(id, [&](const auto&) { return ntv2::layoutOf(format).has_value(); });
}

bool NTV2DeviceCanDoVideoFormat(NTV2DeviceID id, NTV2VideoFormat format)
{
    return answer(id, [&](const auto& b) { return ntv2::supportedFormats(b).count(format) > 0; });
}

bool NTV2DeviceCanDoInputSource(NTV2DeviceID id, NTV2InputSource source)
{
    return answer(id, [&](const auto& b) {
        if (source == kNTV2InputSourceHdmi)
            return (b.inputConnections & vcard::kConnectorHdmi) && !b.inputs.empty();
        return (b.inputConnections & vcard::kConnectorSdi) && source >= kNTV2InputSourceSdi1
            && source < kNTV2InputSourceSdi1 + b.inputs.size();
    });
}

bool NTV2DeviceCanDoWidget(NTV2DeviceID id, NTV2WidgetID widget)
{
    return answer(id, [&](const auto& b) {
        const size_t outputs = (b.outputConnections & vcard::kConnectorSdi) ? b.outputs.size() : 0;
        if (widget >= kWidgetSdiOut2 && widget < kWidgetSdiOut2 + 3)
            return outputs > widget - kWidgetSdiOut2 + 1;
        if (widget >= kWidget3GSdiOut2 && widget < kWidget3GSdiOut2 + 3)
            return outputs > widget - kWidget3GSdiOut2 + 1;
        if (widget >= kWidgetSdiOut5 && widget < kWidgetSdiOut5 + 4)
            return outputs > widget - kWidgetSdiOut5 + 4;
        if (widget == kWidgetHdmiOut)
            return (b.outputConnections & vcard::kConnectorHdmi) && !b.outputs.empty();
        return false; // no analog output, no 4K down-converter
    });
}

bool NTV2DeviceCanDoFrameStore1Display(NTV2DeviceID id)
{
    return answer(id, [](const auto& b) { return !b.outputs.empty(); });
}

bool NTV2DeviceCanDoMultiFormat(NTV2DeviceID id)
{
    return answer(id, [](const auto& b) { return b.aja.multiFormat; });
}

bool NTV2DeviceCanDoAudioDelay(NTV2DeviceID id)
{
    return answer(id, [](const auto& b) { return b.aja.audioDelay; });
}

bool NTV2DeviceHasBiDirectionalSDI(NTV2DeviceID id)
{
    return answer(id, [](const auto& b) { return b.aja.bidirectionalSdi; });
}

uint32_t NTV2DeviceGetNumVideoInputs(NTV2DeviceID id)
{
    return answer(id, [](const auto& b) { return uint32_t(b.inputs.size()); });
}

uint32_t NTV2DeviceGetNumVideoOutputs(NTV2DeviceID id)
{
    return answer(id, [](const auto& b) { return uint32_t(b.outputs.size()); });
}

uint32_t NTV2DeviceGetNumCSCs(NTV2DeviceID id)
{
    return answer(id, [](const auto& b) { return perChannel(b.aja.cscs, b); });
}

uint32_t NTV2DeviceGetNumAudioStreams(NTV2DeviceID id)
{
    return answer(id, [](const auto& b) { return perChannel(b.aja.audioStreams, b); });
}

uint32_t NTV2DeviceGetMaxAudioChannels(NTV2DeviceID id)
{
    return answer(id, [](const auto& b) { return uint32_t(b.maxAudioChannels); });
}

bool IsRGBFormat(NTV2FrameBufferFormat format)
{
    return format == kNTV2FbfRgb10 || format == kNTV2FbfArgb8;
}

uint32_t GetVideoWriteSize(NTV2VideoFormat format, NTV2FrameBufferFormat fbf, bool vancEnabled, bool tallerVanc)
{
    const auto picture = ntv2::wireFormat(format);
    if (!picture)
        return 0;
    const auto layout = ntv2::layoutOf(fbf);
    const uint32_t row = layout ? vcard::rowBytes(*layout, picture->width)
                                : (IsRGBFormat(fbf) ? uint32_t(picture->width) * 4 : 0);
    // VANC lines lie above the picture in the frame store.
    const uint32_t vancLines = vancEnabled ? (tallerVanc ? 32 : 24) : 0;
    return row * uint32_t(picture->height + int(vancLines));
}

NTV2Standard GetNTV2StandardFromVideoFormat(NTV2VideoFormat format)
{
    const auto p = ntv2::wireFormat(format);
    if (!p)
        return kNTV2StandardInvalid;
    if (p->height == 486)
        return kNTV2Standard525;
    if (p->height == 576)
        return kNTV2Standard625;
    if (p->height == 720)
        return kNTV2Standard720;
    if (p->height == 2160)
        return p->width == 4096 ? kNTV2Standard4096 : kNTV2Standard3840;
    if (p->width == 2048)
        return kNTV2Standard2K;
    return p->interlaced || p->psf ? kNTV2Standard1080 : kNTV2Standard1080p;
}

std::string NTV2VideoFormatToString(NTV2VideoFormat format)
{
    const auto p = ntv2::wireFormat(format);
    return p ? vcard::videoFormatName(*p) : "unknown video format " + std::to_string(format);
}

std::string NTV2FrameBufferFormatString(NTV2FrameBufferFormat format)
{
    switch (format) {
    case kNTV2FbfYuv10:
        return "YUV10 (v210)";
    case kNTV2FbfYuv8:
        return "YUV8 (2vuy)";
    case kNTV2FbfRgb10:
        return "RGB10";
    case kNTV2FbfArgb8:
        return "ARGB8";
    default:
        return "frame buffer format " + std::to_string(format);
    }
}
