#include "sdk/ntv2/NTV2AutoCirculate.h"

bool AUTOCIRCULATE_TRANSFER::SetBuffers(void* video, uint32_t videoBytes, void* audio, uint32_t audioBytes, void*,
                                        uint32_t, void*, uint32_t)
{
    // The virtual card carries no ancillary data through AutoCirculate.
    return SetVideoBuffer(video, videoBytes) && SetAudioBuffer(audio, audioBytes);
}

bool AUTOCIRCULATE_TRANSFER::SetVideoBuffer(void* video, uint32_t bytes)
{
    videoBuffer = video;
    videoBufferBytes = video ? bytes : 0;
    return true;
}

bool AUTOCIRCULATE_TRANSFER::SetAudioBuffer(void* audio, uint32_t bytes)
{
    audioBuffer = audio;
    audioBufferBytes = audio ? bytes : 0;
    return true;
}

bool AUTOCIRCULATE_TRANSFER::SetFrameBufferFormat(NTV2FrameBufferFormat format)
{
    frameBufferFormat = format;
    return true;
}

bool AUTOCIRCULATE_TRANSFER::SetOutputTimeCodes(const NTV2TimeCodes& timecodes)
{
    outputTimeCodes = timecodes;
    return true;
}

bool AUTOCIRCULATE_TRANSFER::GetInputTimeCode(NTV2_RP188& out, NTV2TCIndex index) const
{
    const auto it = inputTimeCodes.find(index);
    out = it == inputTimeCodes.end() ? NTV2_RP188() : it->second;
    return out.IsValid();
}
