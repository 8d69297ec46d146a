#pragma once
// Which H.264 decoder a reader gets: the GPU one when the CUDA driver starts, else the Intel one
// when a media session opens, else the software one, so a clip always plays on a machine
// without either.

#include "decode/CuvidDevice.h"
#include "decode/H264Base.h"
#include "decode/MfxDecodeSession.h"

#include <functional>
#include <memory>

// How each engine is opened; tests put fakes here.
struct H264DecoderEngines {
    std::function<std::unique_ptr<CuvidDevice>()> cuvid = openCuvidDevice;
    std::function<std::unique_ptr<MfxDecodeSession>()> mfx = openMfxDecodeSession;
};

std::unique_ptr<h264base> createH264Decoder(bool annexB, const H264DecoderEngines& engines = {});
