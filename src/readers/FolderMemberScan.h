#pragma once
// What one MXF file of a folder of single-essence files (an AS-02 media folder) gives the
// folder reader: whether it is the picture file, a sound file (clip-wrapped, or, as the
// system's own bundles have it, one element a frame) or the ancillary-data file, the facts of
// its essence, where each edit unit's element lies, and the clip's duration and start
// timecode as its other packages state them.
//
// The file is someone else's: every offset and length it states is checked against the file
// before it is used, and a file that does not hold together is simply not used.

#include "mxf/MxfFile.h"
#include "mxf/PartitionContents.h"
#include "utils/MediaCodes.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class FolderMemberRole { Unused, Picture, Sound, Data };

struct FolderPictureFacts {
    TessarayCodec codec = -1;
    TessarayQuality quality = -1;
    TessarayPixelFormat_t pixelFormat = -1;
    TessarayResolution_t resolution = -1;
    TessarayFramerate_t frameRate = -1;
    int32_t width = 0;
    int32_t height = 0; // frame lines, both fields of an interlaced picture
    bool interlaced = false;
    // MPEG-2 long GOP, decoded by the reader; the other pictures leave it as stored.
    bool longGop = false;
    // JPEG 2000 pictures of two field codestreams stored second field first.
    bool swapFields = false;
};

struct FolderStartTimecode {
    int64_t frames = 0;
    int32_t base = 30;
    bool dropFrame = false;
};

struct FolderMemberScan {
    FolderMemberRole role = FolderMemberRole::Unused;
    // The generic-container item type of the essence elements (picture, sound or data).
    uint8_t itemType = 0;
    // From the packages other than the essence's own: the last track's duration and the last
    // track's first timecode component.
    std::optional<int64_t> duration;
    std::optional<FolderStartTimecode> timecode;

    FolderPictureFacts picture;

    // Sound: the channels and sample width, and the one element that holds every sample, or,
    // for sound wrapped one element a frame, the elements' positions below.
    uint32_t channelCount = 0;
    uint32_t bytesPerSample = 0;
    bool soundPerFrame = false;
    int64_t soundStart = 0;
    uint64_t soundLength = 0;

    // Picture, data and sound a frame: the file position of each edit unit (-1 where the index
    // names none), or, for edit units of one constant size, that size and the essence pieces
    // the stream offsets lie in. A file without an index has its elements listed in file order.
    std::vector<int64_t> positions;
    uint32_t editUnitByteCount = 0;
    uint32_t bodySid = 0;
    std::vector<mxf::EssencePiece> pieces;

    // The file position of edit unit `frame`'s element key; -1 when the file does not say.
    int64_t elementPosition(uint32_t frame) const;
};

// Moves the file to the value of the first element of item type `itemType` at or after
// `position` (an edit unit's system item and fill come before it) and gives its length; false
// when there is none there or its value runs past the end of the file.
bool seekMemberElement(mxf::MxfFile& file, int64_t position, uint8_t itemType, uint64_t* length);

// Reads the file's header metadata, descriptor and index. False, with the file not to be used,
// when it is not an MXF file of one essence the folder reader can serve or does not hold
// together; the reason is logged.
bool scanFolderMember(mxf::MxfFile& file, FolderMemberScan* scan);
