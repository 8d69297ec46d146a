#pragma once
// The log lines both helper readers write about what the media import layer found in a file:
// the container's kind and each stream's kind.

#include "assetprobe/readers/MediaImport.h"

// "File is a MXF container, %d titles" and its siblings; nothing for an unknown kind.
void logContainer(const mediaimport::ContainerInfo& container);
// "    Stream ID %d, " (with "not decodable, ") followed by the stream's kind.
void logStream(const mediaimport::StreamInfo& stream);
// The stream's kind as logged: "MPEG-2 video", "PCM audio" ... "unknown".
const char* streamTypeName(int32_t type);
