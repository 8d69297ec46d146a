#pragma once
// The texts that the system shows for its media codes. They are written into the sidecar
// files beside recorded media and fill the settings lists and the capture and playback
// views, so they are reproduced character for character. Unknown codes give the fallback
// of each table (an empty text or "INVALID"); nothing here fails or keeps state.
// "\n" inside a text is a line break the views show.

#include "utils/MediaCodes.h"

#include <string>

std::string resolutionToString(TessarayResolution_t resolution);
std::string frameRateToString(TessarayFramerate_t rate);
// The rate with its scan letter for NTSC and PAL ("25p", "50i"); the plain rate text otherwise.
std::string frameRateToScanString(TessarayResolution_t resolution, TessarayFramerate_t rate);
std::string pixelFormatToString(TessarayPixelFormat_t format);
std::string pixelFormatToShortString(TessarayPixelFormat_t format);
std::string codecToString(TessarayCodec codec);
std::string codecToShortString(TessarayCodec codec);
std::string wrapperToString(TessarayWrapper wrapper);
// Padded with blanks for column alignment in the wrapper lists.
std::string wrapperToLongString(TessarayWrapper wrapper);
// Without the dot; empty for the wrappers whose writer chooses it (folders, several files).
std::string wrapperToFileExtension(TessarayWrapper wrapper);
std::string audioLayoutToString(TessarayWrapper wrapper);
std::string mediaFileTypeToString(TessarayMediaFileType type);
std::string inputToString(TessarayVideoInput input);
std::string genlockToString(TessaraySyncSource source);
std::string audioInputToString(TessarayAudioInput input);
std::string audioInputToShortString(TessarayAudioInput input);
int audioInputChannelCount(TessarayAudioInput input);
std::string audioDeviceTypeToString(TessarayAnalogAudioDevice device);
std::string driveModeToString(TessarayWriteMode mode);
// "off" for 0, else the count and " ch" ("16 ch").
std::string channelCountToString(unsigned count);
