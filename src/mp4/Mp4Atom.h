#pragma once
// The atom tree of a QuickTime/MP4 movie: where each atom lies in the file and which atoms it
// holds. Only the atoms a player or an in-place editor looks into are opened: the movie atom
// and its containers down to the sample tables, the entries of the sample description and the
// extension atoms that follow each entry's fixed part (with the 'wave' atom of sound entries).
// Everything else ('mdat', 'free', 'skip', 'wide', tables, unknown atoms) is a leaf whose bytes
// the caller reads through its position.

#include "mp4/Mp4Source.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mp4 {

// What every parse step raises on a damaged or unsupported file. It never leaves the layer:
// Mp4File turns it into an error result with this text.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Atom {
    uint32_t type = 0;
    int64_t offset = 0;      // file offset of the atom's size field
    int64_t size = 0;        // the whole atom, header included
    uint32_t headerSize = 0; // 8, or 16 with a 64-bit size
    std::vector<Atom> children;

    int64_t bodyOffset() const { return offset + headerSize; }
    int64_t bodySize() const { return size - headerSize; }
    int64_t end() const { return offset + size; }

    // The atom at `path` below this one: four-character types separated by '.', each with an
    // optional 0-based index among the children of that type ("trak[1]"); "*" matches any
    // type. Null when there is no such atom or the path is malformed.
    const Atom* find(std::string_view path) const;
    Atom* find(std::string_view path);
    // The children of one type, in file order.
    std::vector<const Atom*> childrenOfType(uint32_t type) const;
};

// The four characters of a type, for messages and paths.
std::string typeName(uint32_t type);

// Reads the whole tree: the file's top-level atoms as the children of a root that spans the
// file. Refuses (FormatError) a file without 'moov', a compressed movie atom ('cmov') and
// fragmented movies ('moof', 'mvex'); any atom whose size does not fit its parent or the file.
Atom readAtomTree(Mp4Source& source);

} // namespace mp4
