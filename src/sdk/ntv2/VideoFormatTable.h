#pragma once
// The library's video formats and frame-buffer formats, and how they meet the virtual wire.

#include "sdk/ntv2/NTV2Types.h"
#include "sdk/vcard/VideoFormat.h"

#include <optional>
#include <vector>

namespace ntv2 {

// The picture of a video format; nothing for a value the library does not name.
std::optional<vcard::VideoFormat> wireFormat(NTV2VideoFormat format);
// Every format the library names, ascending.
const std::vector<NTV2VideoFormat>& allVideoFormats();
// The lowest format value whose picture is `format`; kNTV2FormatUnknown when none is.
NTV2VideoFormat formatOfWire(const vcard::VideoFormat& format);
// How frames of a frame-buffer format lie in memory; nothing for a layout the card cannot carry.
std::optional<vcard::PixelLayout> layoutOf(NTV2FrameBufferFormat format);
// The picture the four links of a 4K channel group carry together when each link carries `link`:
// twice the width and height of an HD or 2K link format; nothing for other formats.
std::optional<vcard::VideoFormat> quadPicture(const vcard::VideoFormat& link);

} // namespace ntv2
