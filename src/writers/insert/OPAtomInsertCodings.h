#pragma once
// Which recordings may overwrite the pictures of an OP-Atom clip, by the picture coding its
// descriptor names: the codec the recording must use and the key of the essence element that
// holds the clip's pictures in the video file.

#include "mxf/MxfTypes.h"
#include "utils/MediaCodes.h"

#include <optional>

struct OPAtomInsertCoding {
    TessarayCodec codec = TsyCodec::Uncompressed;
    mxf::Key essenceKey{};
    // A second key some writers of the same coding use; none for most codings.
    std::optional<mxf::Key> alternateKey;
};

// The coding of a PictureEssenceCoding label; none for a label the inserts do not know.
std::optional<OPAtomInsertCoding> findOPAtomInsertCoding(const mxf::Ul& pictureCoding);
// The coding of a picture descriptor that names no coding: uncompressed pictures.
OPAtomInsertCoding uncompressedOPAtomInsertCoding();
