/*
 * Turns the numeric kinds of a probed media file into log text. A stream's kind is searched by
 * value in a sparse table, while a container's kind directly indexes an array of printf formats.
 * Both tables are constant, so the calls share no state and need no order.
 */
#include "assetprobe/readers/MediaImportLog.h"

#include "base/TessarayDbg.h"

#include <iterator>

namespace {

struct NameRow {
    int32_t type;
    const char* name;
};
constexpr NameRow kStreamNames[] = {
    {2, "MPEG-1 video"}, {3, "MPEG-2 video"}, {4, "MPEG-4 part 2 video"}, {5, "H.263 video"}, {10, "H.264 video"},
    {15, "VC-1 video"}, {20, "DV video"}, {25, "JPEG 2000 video"}, {30, "VC-3 video"}, {35, "DIV3 video"},
    {36, "DIV4 video"}, {131, "MPEG-1 audio"}, {132, "MPEG-2 audio"}, {141, "RAW AAC audio"},
    {142, "LATM AAC audio"}, {143, "ADTS AAC audio"}, {150, "Dolby Digital audio"},
    {151, "Dolby Digital Plus audio"}, {160, "AMR audio"}, {165, "WMA audio"}, {201, "PCM audio"},
    {202, "DVD PCM audio"}, {203, "HDMV PCM audio"}, {210, "AES-3 302M PCM audio"}, {212, "AES-3 382M PCM audio"},
    {213, "AES-3 331M PCM audio"}, {230, "TWOS PCM audio"}, {231, "QuickTime PCM audio"}, {240, "AIFF audio"},
    {241, "ALAW audio"}, {280, "DVD subtitle"},
};

// The position is the container type, so inserting or removing an entry shifts the later kinds.
// Entries without %d leave the title count unused.
constexpr const char* kContainerLines[] = {
    "File is an elementary stream\n",
    nullptr,
    "File is a PVA container\n",
    "File is a MPEG-1 system container\n",
    "File is a MPEG-2 program container\n",
    "File is a MPEG-2 transport container, %d titles\n",
    "File is a MXF container, %d titles\n",
    "File is a MP4 container, %d titles\n",
    "File is an AVI container, %d titles\n",
    "File is a MKV container, %d titles\n",
    "File is an ASF container, %d titles\n",
};

} // namespace

const char* streamTypeName(int32_t type)
{
    for (const NameRow& row : kStreamNames)
        if (row.type == type)
            return row.name;
    return "unknown";
}

void logContainer(const mediaimport::ContainerInfo& container)
{
    // The range checks must precede the array read. With eleven entries, 0 and 2 to 10 are logged;
    // -1, 1 (the null gap) and 11 are not.
    if (container.type < 0 || container.type >= int32_t(std::size(kContainerLines)) || !kContainerLines[container.type])
        return;
    TSY_LOG(kContainerLines[container.type], container.titles);
}

void logStream(const mediaimport::StreamInfo& stream)
{
    if (stream.decodable)
        TSY_LOG("    Stream ID %d, \n", stream.id);
    else
        TSY_LOG("    Stream ID %d, not decodable, \n", stream.id);
    // The ID text already ended its line, so the kind stands on the next one.
    TSY_LOG("%s\n", streamTypeName(stream.type));
}
