#pragma once
// What an insert edit needs to know of an existing MXF OP1a file before it overwrites frames in
// place: where the content package of every frame lies, which elements it holds and how many
// bytes each may take, and what the file says of its frames, start timecode and sound.
//
// Only files whose content packages all have the same size (a constant edit-unit byte count in
// the index) qualify; where each package lies comes from the OP1a package index. The element
// layout is read from the first content package and checked against the index's delta entries;
// every other package is checked again when it is written.

#include "mxf/MxfTypes.h"
#include "mxf/Op1aPackageIndex.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <string>
#include <vector>

enum class OP1AElementKind { System, Picture, Sound, Data };

// One element of a content package: its key at `offset` from the package start, then `span`
// bytes for its length, its value and any fill up to the next element or the package end.
struct OP1AInsertElement {
    OP1AElementKind kind = OP1AElementKind::System;
    uint32_t offset = 0;
    uint32_t span = 0;
    mxf::Key key{};
};

// Wrapping codes of the sound layouts.
constexpr int32_t kSoundPerChannel = 5;
constexpr int32_t kSoundPerPair = 17;
constexpr int32_t kSoundInterleaved = 18;

struct OP1AInsertLayout {
    uint32_t frameCount = 0;
    TessarayTimecode startTimecode;
    // 5 one element per channel, 17 one per channel pair, 18 one for all channels.
    int32_t audioLayout = kSoundPerChannel;
    uint32_t audioChannels = 0;
    uint32_t audioBytesPerSample = 0;
    // The sound element is a D-10 AES3 element (eight 4-byte subframes per sample).
    bool aes3 = false;
    bool hasSystemItem = false;
    bool hasAnc = false;
    uint32_t editUnitByteCount = 0;
    std::vector<OP1AInsertElement> elements;
    size_t pictureElement = 0;
    std::vector<size_t> soundElements;
    // The ANC data element; meaningful when hasAnc.
    size_t ancElement = 0;
    mxf::Op1aPackageIndex packages;

    // File position of the content package of `frame`; -1 when it does not lie whole in the file.
    int64_t packagePosition(uint32_t frame) const;
};

// Reads the file's layout. On failure `error` says why in words for the log: not MXF, not OP1a,
// a picture coding that cannot be overwritten in place, packages of varying size, a damaged index
// or content package.
bool readOP1AInsertLayout(const std::string& path, OP1AInsertLayout* layout, std::string* error);
