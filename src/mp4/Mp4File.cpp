/*
 * Turns the atom tree into the movie header and a list of tracks, then serves atoms, decoder
 * configurations and samples from them. open() must succeed first: it builds the tree, and
 * readTrack fills each Track with header fields, the first edit and the sample tables. Tracks and
 * the movie header point into the tree, so these pointers last only until the next open(). Parsing
 * steps throw FormatError, which open() turns into an error text and a false result; the read
 * methods called later report through fail().
 */
#include "mp4/Mp4File.h"

#include "base/FourCC.h"

#include <algorithm>
#include <exception>
#include <new>

namespace mp4 {

namespace {

// Larger atoms are not read whole: nothing a caller reads as a block (sample entries,
// extension atoms, headers) comes near this.
constexpr int64_t kMaxWholeAtom = 16 << 20;

// "'type' at offset N", built up in place: g++ 12 at -O3 takes a chain of string additions that
// starts with a literal for an overlapping copy.
std::string atomAt(const Atom& atom)
{
    std::string text = "'";
    text += typeName(atom.type);
    text += "' at offset ";
    text += std::to_string(atom.offset);
    return text;
}

bool isPcmEntry(uint32_t type)
{
    return type == fourCC("twos") || type == fourCC("sowt") || type == fourCC("in24") || type == fourCC("in32") ||
           type == fourCC("lpcm");
}

// Bytes of one sample frame of a PCM entry (`entry` holds it from its size field on).
uint32_t pcmFrameSize(const std::vector<uint8_t>& entry, const std::string& path)
{
    const uint32_t type = be32(entry.data() + 4);
    uint64_t channels = 0, bits = 0;
    if (type == fourCC("lpcm")) {
        // The 'lpcm' entry uses the version 2 sound description, with 32-bit channel and bit
        // counts further back than the 16-bit fields of the other types.
        if (entry.size() < 72)
            throw FormatError(path + ": 'lpcm' entry shorter than its description");
        channels = be32(entry.data() + 48);
        bits = be32(entry.data() + 56);
    } else {
        if (entry.size() < 36)
            throw FormatError(path + ": '" + typeName(type) + "' entry shorter than its description");
        channels = be16(entry.data() + 24);
        // The sample-size field of 'in24' and 'in32' need not state their fixed sizes.
        bits = type == fourCC("in24") ? 24 : type == fourCC("in32") ? 32 : be16(entry.data() + 26);
    }
    // Computed in 64 bits, where the product of two 32-bit fields cannot overflow. Stereo at 16
    // bits gives 2 * 16 / 8 = 4 bytes.
    const uint64_t bytes = channels * bits / 8;
    // The upper limit keeps kMaxPcmRunFrames frames within 32 bits, since readSample returns the
    // size of such a run as uint32_t. Zero would mean no PCM to it.
    if (bytes == 0 || bytes > UINT32_MAX / kMaxPcmRunFrames)
        throw FormatError(path + ": '" + typeName(type) + "' entry gives " + std::to_string(channels) +
                          " channels of " + std::to_string(bits) + " bits");
    return uint32_t(bytes);
}

// MPEG-4 descriptor length: up to four bytes of seven bits each.
bool descriptorLength(const std::vector<uint8_t>& bytes, size_t& at, size_t& length)
{
    length = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= bytes.size())
            return false;
        const uint8_t byte = bytes[at++];
        // The high bit of a byte says that another follows: 0x81 0x10 gives 1 * 128 + 16 = 144,
        // and 0x80 0x80 0x80 0x05 gives 5. A fourth byte with the high bit set is refused.
        length = length << 7 | (byte & 0x7f);
        // By now `at` is on the first content byte, so the length is held against what remains of
        // the body.
        if (!(byte & 0x80))
            return length <= bytes.size() - at;
    }
    return false;
}

// The decoder-specific information (tag 5) inside the ES descriptor (tag 3) and its decoder
// configuration (tag 4) of an 'esds' body.
bool decoderSpecificInfo(const std::vector<uint8_t>& esds, std::vector<uint8_t>& config)
{
    size_t at = 4; // version and flags
    size_t end = esds.size();
    while (at + 1 < end) {
        const uint8_t tag = esds[at++];
        size_t length = 0;
        if (!descriptorLength(esds, at, length) || length > end - at)
            return false;
        if (tag == 5) {
            config.assign(esds.begin() + long(at), esds.begin() + long(at + length));
            return true;
        }
        // Other descriptors are stepped over whole; only tags 3 and 4 are entered, because tag 5
        // lies inside them.
        if (tag != 3 && tag != 4) {
            at += length;
            continue;
        }
        // Entering a descriptor narrows the search to its content. The end is never widened again,
        // so nothing behind an entered descriptor is searched.
        end = at + length;
        if (tag == 3) {
            if (length < 3)
                return false;
            // The ES descriptor starts with a 2-byte ID and this flag byte. The flags announce
            // optional fields that must be stepped over to reach the nested descriptors: a 2-byte
            // ID for 0x80, a length byte with its string for 0x40 and another 2-byte ID for 0x20.
            const uint8_t flags = esds[at + 2];
            at += 3;
            if (flags & 0x80)
                at += 2;
            if ((flags & 0x40) && at < end)
                at += 1 + esds[at];
            if (flags & 0x20)
                at += 2;
        } else {
            at += 13; // object type, stream type, buffer size and bit rates
        }
    }
    return false;
}

} // namespace

bool Mp4File::fail(std::string message)
{
    m_error = std::move(message);
    return false;
}

bool Mp4File::open()
{
    // Results of an earlier open() go first, so the object can be opened again, for instance after
    // the file was edited.
    m_root = Atom();
    m_tracks.clear();
    m_movieHeader = MovieHeader();
    m_error.clear();
    try {
        m_root = readAtomTree(m_source);
        readMovieHeader();
        uint32_t index = 0;
        // Iterates by reference because readTrack keeps the address of the atom. readAtomTree has
        // already thrown if there is no 'moov'.
        for (Atom& trak : m_root.find("moov")->children)
            if (trak.type == fourCC("trak"))
                readTrack(trak, index++);
        return true;
    } catch (const FormatError& error) {
        m_tracks.clear();
        return fail(error.what());
    } catch (const std::bad_alloc&) {
        m_tracks.clear();
        return fail("not enough memory for the movie's tables");
    } catch (const std::exception& error) {
        m_tracks.clear();
        return fail(std::string("cannot read the movie: ") + error.what());
    }
}

std::vector<uint8_t> Mp4File::body(const Atom& atom, size_t minimum, const std::string& path)
{
    std::vector<uint8_t> bytes;
    // Fetches just the first `minimum` bytes of the body, so a caller may index only below the
    // number it asked for and a long table costs no more than its head.
    if (atom.bodySize() < int64_t(minimum) || !m_source.read(atom.bodyOffset(), minimum, bytes))
        throw FormatError(path + ": truncated");
    return bytes;
}

void Mp4File::readMovieHeader()
{
    const Atom* mvhd = m_root.find("moov.mvhd");
    if (!mvhd)
        throw FormatError("moov: no 'mvhd' atom");
    // The version byte is read alone first, because it decides how many bytes the header must
    // have.
    const std::vector<uint8_t> head = body(*mvhd, 1, "moov.mvhd");
    m_movieHeader.atom = mvhd;
    m_movieHeader.version = head[0];
    if (head[0] == 0) {
        const std::vector<uint8_t> b = body(*mvhd, 20, "moov.mvhd");
        m_movieHeader.creationTime = be32(&b[4]);
        m_movieHeader.modificationTime = be32(&b[8]);
        m_movieHeader.timeScale = be32(&b[12]);
        m_movieHeader.duration = be32(&b[16]);
    } else if (head[0] == 1) {
        // Version 1 has 8-byte times and duration: the time scale moves from 12 to 20 and the
        // duration from 16 to 24.
        const std::vector<uint8_t> b = body(*mvhd, 32, "moov.mvhd");
        m_movieHeader.creationTime = be64(&b[4]);
        m_movieHeader.modificationTime = be64(&b[12]);
        m_movieHeader.timeScale = be32(&b[20]);
        m_movieHeader.duration = be64(&b[24]);
    } else {
        throw FormatError("moov.mvhd: unknown version " + std::to_string(head[0]));
    }
}

void Mp4File::readTrack(Atom& trak, uint32_t index)
{
    const std::string path = "moov.trak[" + std::to_string(index) + "]";
    Track track;
    track.index = index;
    track.trak = &trak;

    const Atom* tkhd = trak.find("tkhd");
    if (!tkhd)
        throw FormatError(path + ": no 'tkhd' atom");
    track.headerVersion = body(*tkhd, 1, path + ".tkhd")[0];
    if (track.headerVersion > 1)
        throw FormatError(path + ".tkhd: unknown version " + std::to_string(track.headerVersion));
    // Version 1 widens the two times and the duration to 64 bits.
    const size_t wide = track.headerVersion == 1 ? 12 : 0;
    // The two wider times put the track ID at 12 + 8 = 20 and the duration at 28; the wider
    // duration adds 4 more, so the width moves from 76 to 88.
    const std::vector<uint8_t> th = body(*tkhd, 84 + wide, path + ".tkhd");
    track.trackId = be32(&th[12 + (wide ? 8 : 0)]);
    track.duration = wide ? be64(&th[28]) : be32(&th[20]);
    // Width and height are 16.16 fixed point: 0x07800000 / 65536 is 1920.
    track.width = float(be32(&th[76 + wide])) / 65536.0f;
    track.height = float(be32(&th[80 + wide])) / 65536.0f;

    const Atom* mdhd = trak.find("mdia.mdhd");
    if (!mdhd)
        throw FormatError(path + ".mdia: no 'mdhd' atom");
    track.mediaHeaderVersion = body(*mdhd, 1, path + ".mdia.mdhd")[0];
    if (track.mediaHeaderVersion > 1)
        throw FormatError(path + ".mdia.mdhd: unknown version " + std::to_string(track.mediaHeaderVersion));
    if (track.mediaHeaderVersion == 0) {
        const std::vector<uint8_t> mh = body(*mdhd, 20, path + ".mdia.mdhd");
        track.timeScale = be32(&mh[12]);
        track.mediaDuration = be32(&mh[16]);
    } else {
        const std::vector<uint8_t> mh = body(*mdhd, 32, path + ".mdia.mdhd");
        track.timeScale = be32(&mh[20]);
        track.mediaDuration = be64(&mh[24]);
    }

    // A track without a handler atom is accepted and keeps the default value, while one that is
    // too short is an error.
    if (const Atom* hdlr = trak.find("mdia.hdlr"))
        track.handler = be32(&body(*hdlr, 12, path + ".mdia.hdlr")[8]);

    const std::string stblPath = path + ".mdia.minf.stbl";
    const Atom* stbl = trak.find("mdia.minf.stbl");
    if (!stbl)
        throw FormatError(path + ": no 'mdia.minf.stbl' atom");
    const Atom* stsd = stbl->find("stsd");
    if (!stsd)
        throw FormatError(stblPath + ": no 'stsd' atom");
    track.entryCount = be32(&body(*stsd, 8, stblPath + ".stsd")[4]);
    if (track.entryCount > 0) {
        track.firstEntry = &stsd->children.front();
        track.mediaDataName = track.firstEntry->type;
    }
    // The frame size is a single number for the whole track, so it is worked out only when one
    // entry describes all samples.
    if (track.entryCount == 1 && isPcmEntry(track.mediaDataName)) {
        std::vector<uint8_t> entry;
        // pcmFrameSize looks at no more than 72 bytes, so a longer entry is not read in full; it
        // checks for a shorter one itself.
        if (!m_source.read(track.firstEntry->offset, size_t(std::min<int64_t>(track.firstEntry->size, 72)), entry))
            throw FormatError(stblPath + ".stsd: cannot read the first entry");
        track.pcmFrameSize = pcmFrameSize(entry, stblPath + ".stsd." + typeName(track.mediaDataName));
    }

    if (const Atom* elst = trak.find("edts.elst")) {
        const std::vector<uint8_t> head = body(*elst, 8, path + ".edts.elst");
        track.editVersion = head[0];
        if (track.editVersion > 1)
            throw FormatError(path + ".edts.elst: unknown version " + std::to_string(track.editVersion));
        // An empty edit list counts as no edit. Otherwise 8 bytes of head and one entry are
        // needed: 8 + 12 = 20, or 8 + 20 = 28 in version 1.
        if (be32(&head[4]) > 0) {
            const std::vector<uint8_t> edit = body(*elst, track.editVersion == 1 ? 28 : 20, path + ".edts.elst");
            track.hasEdit = true;
            // The media time is signed. The cast through int32_t keeps the -1 of an empty edit as
            // -1 instead of 4294967295.
            track.firstEditMediaTime = track.editVersion == 1 ? int64_t(be64(&edit[16])) : int32_t(be32(&edit[12]));
            // This is a position in the file, where the first entry starts behind version, flags
            // and count.
            track.firstEditOffset = elst->bodyOffset() + 8;
        }
    }

    // The tables need the PCM frame size, so they are read after the sample description. The track
    // joins the list only once everything about it has been read.
    track.samples.read(m_source, *stbl, stblPath, track.pcmFrameSize);
    m_tracks.push_back(std::move(track));
}

const Track* Mp4File::trackById(uint32_t trackId) const
{
    // With duplicate IDs the first track in file order is returned. The pointer refers into
    // m_tracks.
    const auto found =
        std::find_if(m_tracks.begin(), m_tracks.end(), [trackId](const Track& t) { return t.trackId == trackId; });
    return found == m_tracks.end() ? nullptr : &*found;
}

bool Mp4File::readAtom(const Atom& atom, std::vector<uint8_t>& bytes)
{
    // Refuses before allocating, so a huge size stated in the file does not become a huge buffer.
    if (atom.size > kMaxWholeAtom)
        return fail(atomAt(atom) + " is too large to read whole");
    if (!m_source.read(atom.offset, size_t(atom.size), bytes))
        return fail("cannot read " + atomAt(atom));
    return true;
}

bool Mp4File::readBody(const Atom& atom, std::vector<uint8_t>& bytes)
{
    if (!readAtom(atom, bytes))
        return false;
    // The header is 8 or 16 bytes long, so its length comes from the atom.
    bytes.erase(bytes.begin(), bytes.begin() + atom.headerSize);
    return true;
}

bool Mp4File::esConfiguration(const Track& track, std::vector<uint8_t>& config)
{
    // Having no entry or no 'esds' returns false without setting an error; an 'esds' that cannot
    // be read or holds no configuration does set one.
    if (!track.firstEntry)
        return false;
    const Atom* esds = track.firstEntry->find("esds");
    // QuickTime sound entries may keep the 'esds' inside a 'wave' atom instead of directly in the
    // entry.
    if (!esds)
        esds = track.firstEntry->find("wave.esds");
    std::vector<uint8_t> bytes;
    if (!esds || !readBody(*esds, bytes))
        return false;
    return decoderSpecificInfo(bytes, config) ||
           fail("'esds' at offset " + std::to_string(esds->offset) + " holds no decoder-specific information");
}

bool Mp4File::readSample(const Track& track, uint64_t sampleId, uint8_t* buffer, uint32_t& size,
                         int64_t* compositionOffset, bool* isSync)
{
    const std::optional<SampleLocation> location = track.samples.locate(sampleId);
    if (!location) {
        size = 0;
        return fail("track " + std::to_string(track.trackId) + " has no sample " + std::to_string(sampleId) +
                    " (it has " + std::to_string(track.samples.sampleCount()) + ")");
    }
    uint64_t bytes = location->size;
    // PCM is delivered as a run of frames from this one to the end of its chunk, up to
    // kMaxPcmRunFrames. With 4-byte frames and 1000 bytes left in the chunk, that is at most 250
    // frames.
    if (track.pcmFrameSize > 0)
        bytes = std::min(location->bytesLeftInChunk, uint64_t(kMaxPcmRunFrames) * track.pcmFrameSize);
    // On entry `size` is the room in the buffer, on return the bytes placed there; a sample larger
    // than the buffer is cut to fit.
    size = uint32_t(std::min<uint64_t>(bytes, size));
    if (!m_source.read(location->offset, buffer, size)) {
        // A failure reports 0 bytes, because the buffer's content cannot be relied on then.
        size = 0;
        return fail("cannot read sample " + std::to_string(sampleId) + " of track " + std::to_string(track.trackId) +
                    " at offset " + std::to_string(location->offset));
    }
    // Both outputs are optional and are written only after the sample's bytes have been read.
    if (compositionOffset)
        *compositionOffset = track.samples.compositionOffset(sampleId);
    if (isSync)
        *isSync = track.samples.isSync(sampleId);
    return true;
}

} // namespace mp4
