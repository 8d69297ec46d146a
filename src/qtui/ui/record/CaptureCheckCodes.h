#pragma once
// The codes the record side of a channel raises itself, in the numbering of the capture
// engine's errors (capture/TessarayCaptureMgr.h), and the video inputs it looks at.

#include <cstdint>

namespace capture_check {
constexpr int NoInputStream = 20;
constexpr int NoEncodersEnabled = 21;
constexpr int LowDiskSpace = 256;
constexpr int NoDiskSelected = 259;
constexpr int EdlTimecodeMismatch = 260;
constexpr int EdlUnreadable = 261;
constexpr int CommandRefused = 262; // the engine's command queue was full

constexpr int32_t VideoInputInvalid = -1;
constexpr int32_t VideoInputSdi3d = 5;
constexpr int32_t VideoInputSdiDual = 7;
} // namespace capture_check
