/*
 * Builds the tree of atom positions by recursive descent and refuses layouts that the layer cannot
 * handle. TreeReader checks each header against its parent before the atom is kept, so a finished
 * tree holds only atoms that lie within their parents. readAtomTree makes a first pass over the
 * file and then a second one over the tracks, because the extensions of a sample entry can be
 * located only once the track's handler is known. Atom::find then walks the finished tree by path.
 * Damage is reported by throwing FormatError.
 */
#include "mp4/Mp4Atom.h"

#include "base/FourCC.h"

#include <algorithm>
#include <charconv>

namespace mp4 {

namespace {

// Deeper nesting than any real movie has: a crafted file of containers in containers stops here.
constexpr int kMaxDepth = 16;

bool isContainer(uint32_t type)
{
    // A type missing from this list stays a leaf, and no path can lead below it. 'stsd' is left
    // out because its children do not start at its body; readChildren handles it separately.
    static constexpr uint32_t kContainers[] = {fourCC("moov"), fourCC("trak"), fourCC("mdia"),
                                               fourCC("minf"), fourCC("stbl"), fourCC("edts"),
                                               fourCC("dinf"), fourCC("gmhd"), fourCC("wave")};
    return std::find(std::begin(kContainers), std::end(kContainers), type) != std::end(kContainers);
}

std::string where(const Atom& atom)
{
    return "'" + typeName(atom.type) + "' at offset " + std::to_string(atom.offset);
}

class TreeReader {
public:
    explicit TreeReader(Mp4Source& source) : m_source(source) {}

    // The atoms from `start` to the end of `parent`. A tail shorter than an atom header is
    // padding (sample entries often end with four zero bytes) and is left alone.
    void readChildren(Atom& parent, int64_t start, int depth)
    {
        // Checked on entry to each level, so recursion, and with it stack use, ends after a fixed
        // number of steps whatever the file holds.
        if (depth > kMaxDepth)
            throw FormatError("atoms nested too deep at " + where(parent));
        const bool topLevel = depth == 0;
        // Each step advances by at least 8 bytes, since readHeader refuses a size below the
        // header; that is what makes the loop end.
        for (int64_t at = start; parent.end() - at >= 8;) {
            Atom child = readHeader(at, parent, topLevel);
            if (child.type == fourCC("stsd"))
                readDescriptions(child, depth + 1);
            else if (isContainer(child.type))
                readChildren(child, child.bodyOffset(), depth + 1);
            at = child.end();
            parent.children.push_back(std::move(child));
        }
    }

private:
    Atom readHeader(int64_t at, const Atom& parent, bool topLevel)
    {
        uint8_t header[16];
        Atom atom;
        atom.offset = at;
        if (!m_source.read(at, header, 8))
            throw FormatError("cannot read the atom header at offset " + std::to_string(at));
        atom.type = be32(header + 4);
        const uint32_t size32 = be32(header);
        // A 32-bit size of 1 says that the real size follows the type as 64 bits, which makes the
        // header 16 bytes long.
        if (size32 == 1) {
            if (parent.end() - at < 16 || !m_source.read(at + 8, header + 8, 8))
                throw FormatError("cannot read the 64-bit size of " + where(atom));
            const uint64_t size64 = be64(header + 8);
            // A larger value would turn negative in the signed size field and defeat the
            // comparisons below.
            if (size64 > uint64_t(INT64_MAX))
                throw FormatError("size of " + where(atom) + " is out of range");
            atom.size = int64_t(size64);
            atom.headerSize = 16;
        } else if (size32 == 0) {
            // Only the last top-level atom may say "to the end of the file".
            if (!topLevel)
                throw FormatError("zero size of " + where(atom) + " inside " + where(parent));
            atom.size = parent.end() - at;
            atom.headerSize = 8;
        } else {
            atom.size = size32;
            atom.headerSize = 8;
        }
        if (atom.size < atom.headerSize)
            throw FormatError("size " + std::to_string(atom.size) + " of " + where(atom) + " is below its header");
        // Compared with the room left instead of adding offset and size, because that sum could
        // overflow for a huge 64-bit size.
        if (atom.size > parent.end() - at)
            throw FormatError(where(atom) + " (" + std::to_string(atom.size) + " bytes) runs past the end of " +
                              (topLevel ? std::string("the file") : where(parent)));
        return atom;
    }

    // The sample description: version, flags and an entry count, then the entries (atoms).
    void readDescriptions(Atom& stsd, int depth)
    {
        uint8_t head[8];
        if (stsd.bodySize() < 8 || !m_source.read(stsd.bodyOffset(), head, 8))
            throw FormatError("truncated " + where(stsd));
        // The entries start 8 bytes into the body, behind version, flags and count.
        readChildren(stsd, stsd.bodyOffset() + 8, depth);
        // Extra entries are accepted, missing ones are not. A non-zero count therefore guarantees
        // a first child, which Mp4File::readTrack relies on.
        if (be32(head + 4) > stsd.children.size())
            throw FormatError(where(stsd) + " holds fewer entries than its count " + std::to_string(be32(head + 4)));
    }

    Mp4Source& m_source;
};

// Where the extension atoms of a sample entry start, counted from the entry's size field, by the
// kind of its track; 0 for entries without extensions.
int64_t extensionStart(Mp4Source& source, uint32_t handler, const Atom& entry)
{
    if (handler == fourCC("vide"))
        return 86;
    if (handler == fourCC("tmcd"))
        return 34;
    if (handler != fourCC("soun"))
        return 0;
    uint8_t version[2];
    // The sound version lies 16 bytes into the entry, behind the 8-byte header, 6 reserved bytes
    // and the 2-byte data reference index.
    if (entry.size < 36 || !source.read(entry.offset + 16, version, 2))
        return 0;
    // Version 0 ends at 36; version 1 adds four 32-bit fields, 36 + 16 = 52; version 2 has its own
    // layout of 72 bytes.
    switch (be16(version)) {
    case 0: return 36;
    case 1: return 52;
    case 2: return 72;
    default: return 0;
    }
}

// The extension atoms of every sample entry, which are told apart only by the track's handler.
void readSampleEntries(Mp4Source& source, Atom& trak)
{
    const Atom* hdlr = trak.find("mdia.hdlr");
    // Stays zero when the handler is absent or cannot be read; extensionStart then returns 0 and
    // the entries keep no children.
    uint8_t handler[4] = {};
    if (hdlr && hdlr->bodySize() >= 12)
        source.read(hdlr->bodyOffset() + 8, handler, 4);
    Atom* stsd = trak.find("mdia.minf.stbl.stsd");
    if (!stsd)
        return;
    for (Atom& entry : stsd->children) {
        const int64_t start = extensionStart(source, be32(handler), entry);
        // The starting depth of 8 is not zero, so an extension of size 0 is refused instead of
        // running to the end, and it still leaves levels to spare under kMaxDepth.
        if (start > 0 && start < entry.size)
            TreeReader(source).readChildren(entry, entry.offset + start, 8);
    }
}

} // namespace

std::string typeName(uint32_t type)
{
    std::string name(4, ' ');
    for (int i = 0; i < 4; ++i) {
        const auto c = char(type >> (24 - 8 * i));
        // Bytes outside printable ASCII become '?', so a type beginning with 0xA9 and 'nam' reads
        // "?nam".
        name[size_t(i)] = c >= 0x20 && c < 0x7f ? c : '?';
    }
    return name;
}

std::vector<const Atom*> Atom::childrenOfType(uint32_t wanted) const
{
    std::vector<const Atom*> found;
    for (const Atom& child : children)
        if (child.type == wanted)
            found.push_back(&child);
    return found;
}

namespace {

// One template serves the const and the non-const find, so both follow the same path rules. An
// empty path returns the starting atom itself.
template <class AtomType>
AtomType* findPath(AtomType* atom, std::string_view path)
{
    for (bool last = path.empty(); !last && atom;) {
        const size_t dot = path.find('.');
        std::string_view step = path.substr(0, dot);
        last = dot == std::string_view::npos;
        path = last ? std::string_view() : path.substr(dot + 1);
        size_t index = 0;
        if (const size_t open = step.find('['); open != std::string_view::npos) {
            const auto digits = step.substr(open + 1, step.size() - open - 2);
            // The whole text between the brackets must be a number: "trak[]", "trak[1x]" and
            // "trak[1" all give null.
            if (step.back() != ']' || digits.empty() ||
                std::from_chars(digits.data(), digits.data() + digits.size(), index).ptr !=
                    digits.data() + digits.size())
                return nullptr;
            step = step.substr(0, open);
        }
        const bool any = step == "*";
        if (!any && step.size() != 4)
            return nullptr;
        const uint32_t type = any ? 0 : uint32_t(uint8_t(step[0])) << 24 | uint32_t(uint8_t(step[1])) << 16 |
                                            uint32_t(uint8_t(step[2])) << 8 | uint32_t(uint8_t(step[3]));
        AtomType* next = nullptr;
        for (auto& child : atom->children) {
            // The index counts down only on children that match, thanks to the short circuit. For
            // "trak[1]" the first 'trak' sees 1 and is passed over, and the second sees 0 and is
            // taken.
            if ((any || child.type == type) && index-- == 0) {
                next = &child;
                break;
            }
        }
        // Null when nothing matched, which ends the loop and becomes the result.
        atom = next;
    }
    return atom;
}

} // namespace

const Atom* Atom::find(std::string_view path) const { return findPath(this, path); }
Atom* Atom::find(std::string_view path) { return findPath(this, path); }

Atom readAtomTree(Mp4Source& source)
{
    Atom root;
    // With offset and header size left at 0, the root's end is the file size, so top-level atoms
    // are checked against the file like children against a parent.
    root.size = source.size();
    TreeReader(source).readChildren(root, 0, 0);
    for (const Atom& top : root.children)
        if (top.type == fourCC("moof"))
            throw FormatError("fragmented movie ('moof' at offset " + std::to_string(top.offset) + ") is not supported");
    Atom* moov = root.find("moov");
    if (!moov)
        throw FormatError("no 'moov' atom");
    if (const Atom* cmov = moov->find("cmov"))
        throw FormatError("compressed movie atom " + where(*cmov) + " is not supported");
    if (const Atom* mvex = moov->find("mvex"))
        throw FormatError("fragmented movie (" + where(*mvex) + ") is not supported");
    // Done once the tree is complete, so it does not matter whether 'hdlr' comes before or after
    // 'minf' in the file.
    for (Atom& trak : moov->children)
        if (trak.type == fourCC("trak"))
            readSampleEntries(source, trak);
    return root;
}

} // namespace mp4
