#pragma once
// The free functions of the NTV2-shaped card library. What a device can do is answered from
// the rig description of the first board of maker "aja" in the active rig that carries the
// device id (boards of one id are one model); an id that no board carries can do nothing.

#include "sdk/ntv2/NTV2Types.h"

#include <string>

// The library's version, as discovery logs it.
constexpr int kNTV2SdkVersionMajor = 1;
constexpr int kNTV2SdkVersionMinor = 0;
constexpr int kNTV2SdkVersionPoint = 0;
constexpr int kNTV2SdkVersionBuild = 1;
constexpr uint32_t kNTV2SdkVersion = uint32_t(kNTV2SdkVersionMajor) << 24 | uint32_t(kNTV2SdkVersionMinor) << 16
    | uint32_t(kNTV2SdkVersionPoint) << 8 | uint32_t(kNTV2SdkVersionBuild);
const char* NTV2SdkBuildDate(); // "YYYY-MM-DD"

// The device ids of the active rig's boards, as hexadecimal text separated by spaces.
std::string NTV2GetSupportedDeviceIDsText();
std::string NTV2DeviceIDToString(NTV2DeviceID id); // the model name; empty for an unknown id

// Channel relations: channel c (0-7) reads SDI input c + 1.
NTV2InputSource NTV2ChannelToInputSource(NTV2Channel channel);
NTV2TCIndex NTV2ChannelToTimecodeSource(NTV2Channel channel, bool ltc);
NTV2AudioSystem NTV2ChannelToAudioSystem(NTV2Channel channel); // audio system c
NTV2EmbeddedAudioInput NTV2ChannelToEmbeddedAudioInput(NTV2Channel channel);
NTV2ReferenceSource NTV2InputSourceToReferenceSource(NTV2InputSource source);

// Capabilities of a device id.
bool NTV2DeviceCanDo4KVideo(NTV2DeviceID id);
bool NTV2DeviceCanDoFrameBufferFormat(NTV2DeviceID id, NTV2FrameBufferFormat format);
bool NTV2DeviceCanDoVideoFormat(NTV2DeviceID id, NTV2VideoFormat format);
bool NTV2DeviceCanDoInputSource(NTV2DeviceID id, NTV2InputSource source);
bool NTV2DeviceCanDoWidget(NTV2DeviceID id, NTV2WidgetID widget);
bool NTV2DeviceCanDoFrameStore1Display(NTV2DeviceID id);
bool NTV2DeviceCanDoMultiFormat(NTV2DeviceID id);
bool NTV2DeviceCanDoAudioDelay(NTV2DeviceID id);
bool NTV2DeviceHasBiDirectionalSDI(NTV2DeviceID id);
uint32_t NTV2DeviceGetNumVideoInputs(NTV2DeviceID id);
uint32_t NTV2DeviceGetNumVideoOutputs(NTV2DeviceID id);
uint32_t NTV2DeviceGetNumCSCs(NTV2DeviceID id);
uint32_t NTV2DeviceGetNumAudioStreams(NTV2DeviceID id);
uint32_t NTV2DeviceGetMaxAudioChannels(NTV2DeviceID id);

// Widgets: SDI outputs 2-4 are widgets 17-19 and, 3G-capable, 21-23; SDI outputs 5-8 are
// 69-72; the HDMI output 35, the analog output 32, the 4K down-converter 64 and its SDI
// output 60.

// Formats.
bool IsRGBFormat(NTV2FrameBufferFormat format);
// Bytes of one frame of the format in the frame-buffer layout, with VANC lines when enabled.
uint32_t GetVideoWriteSize(NTV2VideoFormat format, NTV2FrameBufferFormat fbf, bool vancEnabled, bool tallerVanc);
NTV2Standard GetNTV2StandardFromVideoFormat(NTV2VideoFormat format);
std::string NTV2VideoFormatToString(NTV2VideoFormat format); // "1080i50", "3840x2160p25"...
std::string NTV2FrameBufferFormatString(NTV2FrameBufferFormat format);
