/*
 * Builds the "mdia" subtree of a track before any sample arrives, with each sample table sized for
 * the most frames the file may hold. makeMdia picks the sample description, takes the chunking
 * from chunkRule and the room from reservesFor, then creates the tables. The atom tree and
 * MediaTables share the same table objects, so what a track later enters through MediaTables is
 * what the tree holds. The reserves assume the chunking that chunkRule sets, so a change to one
 * has to be carried to the other.
 */
#include "writers/mov/MediaContainers.h"

#include "base/FourCC.h"
#include "writers/mov/SoundDescriptions.h"
#include "writers/mov/TimecodeCaptionAtoms.h"
#include "writers/mov/VideoDescriptions.h"

#include <algorithm>

namespace {

constexpr uint32_t kMiB = 1048576;

enum class MinfKind { Video, Sound, Timecode, Caption };

struct KindRow {
    MediaKind kind;
    uint32_t handler; // the media handler's subtype
    MinfKind minf;
};

constexpr KindRow kKinds[] = {
    {MediaKind::Uncompressed, fourCC("vide"), MinfKind::Video},
    {MediaKind::ProRes, fourCC("vide"), MinfKind::Video},
    {MediaKind::DNX, fourCC("vide"), MinfKind::Video},
    {MediaKind::Intra, fourCC("vide"), MinfKind::Video},
    {MediaKind::CineForm, fourCC("vide"), MinfKind::Video},
    {MediaKind::Pcm, fourCC("soun"), MinfKind::Sound},
    {MediaKind::Aac, fourCC("soun"), MinfKind::Sound},
    {MediaKind::Timecode, fourCC("tmcd"), MinfKind::Timecode},
    {MediaKind::Caption, fourCC("clcp"), MinfKind::Caption},
    {MediaKind::AVC, fourCC("vide"), MinfKind::Video},
    {MediaKind::XDCAM, fourCC("vide"), MinfKind::Video},
};

constexpr uint32_t kXdcamFramesPerChunk = 10;
constexpr uint32_t kXdcamGapBytes = 921600;

// Relies on each MediaKind having a row in kKinds, because the search result is dereferenced
// directly; a new kind needs its row there first.
const KindRow& rowOf(MediaKind kind)
{
    return *std::find_if(std::begin(kKinds), std::end(kKinds), [kind](const KindRow& r) { return r.kind == kind; });
}

// MPEG IMX, AVC-Intra and DV gather half a second at the bit rate, at most 4 MiB.
uint32_t intraCapacity(const TrakParams& p) { return std::max(1u, std::min(p.bitRate / 16, 4 * kMiB)); }

// Frames of average size (from the bit rate) that fill `capacity`, less one for frames above it.
uint32_t framesPerChunkAtBitRate(const TrakParams& p, uint32_t capacity)
{
    // bitRate / 8 is the bytes of one second and perSecond is the capacity times the frames per
    // second, so their quotient is frames per chunk. With 25 frames a second, 80 Mbit/s and 2 MiB,
    // 25 * 2097152 / 10000000 gives 5, and less one gives 4. A zero bit rate ends at one frame per
    // chunk, which makes the largest reserve.
    const uint64_t frameBytes = uint64_t(p.bitRate / 8);
    const uint64_t perSecond =
        p.frameDuration > 0 ? uint64_t(uint32_t(p.timeScale)) * capacity / uint32_t(p.frameDuration) : 0;
    uint64_t m = frameBytes ? perSecond / frameBytes : 1;
    // Raised to 1 first, since m - 1 on an unsigned zero would wrap to a huge count and shrink the
    // reserve to almost nothing.
    m = std::max<uint64_t>(m, 1);
    return uint32_t(std::max<uint64_t>(std::min<uint64_t>(m - 1, UINT32_MAX), 1));
}

struct Reserves {
    // Two entries of 12 bytes: the run of full chunks and a shorter last chunk.
    uint32_t stscBytes = 24;
    uint32_t sizeBytes = 0; // Stsz reserve; 0 with a fixed size
    uint64_t chunkEntries = 0;
};

uint32_t clampBytes(uint64_t bytes) { return uint32_t(std::min<uint64_t>(bytes, UINT32_MAX - 64)); }

// The room the chunking of a kind takes for frameLimit frames.
Reserves chunkingReserves(MediaKind kind, const TrakParams& p)
{
    const uint64_t f = p.frameLimit;
    switch (kind) {
    case MediaKind::Uncompressed:
        // Each chunk holds one frame, so a single 12-byte run describes them all, however many
        // there are.
        return {12, 0, f};
    case MediaKind::CineForm:
        return {12, uint32_t(std::min<uint64_t>(f * 4, UINT32_MAX)), f};
    case MediaKind::ProRes:
    case MediaKind::DNX:
    case MediaKind::Intra: {
        // Chunks gathered by bytes can each hold a different number of frames, so each gets room
        // for its own 12-byte run. 1000 frames at 4 per chunk give 251 chunks and 3012 bytes; the
        // added chunk covers a remainder.
        const uint64_t chunks = f / framesPerChunkAtBitRate(p, chunkRule(kind, p).capacity) + 1;
        return {uint32_t(std::min<uint64_t>(chunks * 12, UINT32_MAX)), uint32_t(std::min<uint64_t>(f * 4 + 8, UINT32_MAX)),
                chunks};
    }
    case MediaKind::Pcm: {
        // Bytes of sound for frameLimit frames at 48 kHz; a chunk holds half a second.
        const uint64_t bytes = uint64_t(p.bitsPerSample / 8) * uint32_t(p.frameDuration) * f * uint32_t(p.channels);
        return {24, 0, (p.timeScale > 0 ? bytes / uint32_t(p.timeScale) : 0) + 1};
    }
    case MediaKind::Aac: {
        // Access units of frameLimit frames of sound, rounded up.
        const uint64_t samples =
            p.timeScale > 0 ? uint64_t(uint32_t(p.sampleRate)) * uint32_t(p.frameDuration) * f / uint32_t(p.timeScale) : 0;
        // 100 frames at 25 a second and 48 kHz are 192000 samples, or 187.5 units of 1024, rounded
        // up to 188. That reserves 2256 bytes for sizes and 188 / 32 + 1 = 6 chunk entries.
        const uint64_t units = p.samplesPerFrame ? (samples + p.samplesPerFrame - 1) / p.samplesPerFrame : 0;
        return {24, clampBytes(units * 12), units / 32 + 1};
    }
    case MediaKind::Timecode:
        return {24, 0, f / 32 + 1};
    case MediaKind::Caption:
        return {24, uint32_t(std::min<uint64_t>(f * 4, UINT32_MAX)), f / 10 + 1};
    case MediaKind::AVC:
        return {24, clampBytes(f * 4), f / std::max(1u, p.framesPerChunk) + 1};
    case MediaKind::XDCAM:
        return {24, clampBytes(f * 4), f / kXdcamFramesPerChunk + 1};
    }
    return {};
}

// Besides the chunking, every refresh (once a second of frames) commits what a buffered track
// holds: one chunk more, which may start two runs of samples per chunk.
Reserves reservesFor(MediaKind kind, const TrakParams& p)
{
    Reserves reserves = chunkingReserves(kind, p);
    // With capacity 0 every sample is already a chunk of its own, so a refresh finds nothing
    // gathered to commit and needs no extra room.
    if (chunkRule(kind, p).capacity == 0 || p.frameDuration <= 0 || p.timeScale <= 0)
        return reserves;
    // Rounded up: 30000/1001 gives 30. A frameLimit of 3000 then means 101 refreshes, which add
    // 101 chunk entries and 2424 bytes of runs: one run for the short chunk and one for the return
    // to full ones.
    const uint64_t framesPerSecond =
        (uint64_t(uint32_t(p.timeScale)) + uint32_t(p.frameDuration) - 1) / uint32_t(p.frameDuration);
    const uint64_t refreshes = p.frameLimit / std::max<uint64_t>(framesPerSecond, 1) + 1;
    reserves.chunkEntries += refreshes;
    reserves.stscBytes = clampBytes(reserves.stscBytes + refreshes * 24);
    return reserves;
}

std::shared_ptr<MovAtom> sampleEntry(MediaKind kind, const TrakParams& p)
{
    switch (kind) {
    case MediaKind::Uncompressed:
        return makeVideoEntry(VideoEntry::UncompVide, p);
    case MediaKind::ProRes:
        return makeVideoEntry(VideoEntry::PRVide, p);
    case MediaKind::DNX:
        return makeVideoEntry(p.fourCC == fourCC("AVdh") ? VideoEntry::DNXHRVide : VideoEntry::DNXVide, p);
    case MediaKind::Intra:
        return nullptr; // chosen by FourCC below
    case MediaKind::CineForm:
        return makeVideoEntry(VideoEntry::CFVide, p);
    case MediaKind::Pcm:
        return makeSoun(p);
    case MediaKind::Aac:
        // Zero samples per frame would make the sample duration zero, so such a track is refused.
        return p.samplesPerFrame ? makeAACSoun(p) : nullptr;
    case MediaKind::Timecode:
        return makeTmcdData(p);
    case MediaKind::Caption:
        return makeClcp();
    case MediaKind::AVC:
        return makeVideoEntry(VideoEntry::AVCVide, p);
    case MediaKind::XDCAM:
        return makeVideoEntry(VideoEntry::XDCAMVide, p);
    }
    return nullptr;
}

std::shared_ptr<MovAtom> intraEntry(const TrakParams& p)
{
    // The first character is the top byte of the code. It sends "mx5n" to the IMX entry and "ai12"
    // to AVC-Intra; "AVin" needs its own test because of its capital A, and "AVd1" falls through
    // to the DV entry.
    const char first = char(p.fourCC >> 24);
    if (first == 'm')
        return makeVideoEntry(VideoEntry::IMXVide, p);
    if (first == 'a' || p.fourCC == fourCC("AVin"))
        return makeVideoEntry(VideoEntry::AVCIVide, p);
    return makeVideoEntry(VideoEntry::DVCVide, p);
}

std::shared_ptr<MovAtom> makeStsd(const std::shared_ptr<MovAtom>& entry)
{
    auto stsd = std::make_shared<MovAtom>(fourCC("stsd"));
    addVersionAndFlags(*stsd);
    stsd->addProperty(int32Field(1));
    stsd->addChild(entry);
    return stsd;
}

} // namespace

ChunkRule chunkRule(MediaKind kind, const TrakParams& p)
{
    switch (kind) {
    case MediaKind::Uncompressed:
        return {0, 0, 1, 0, p.frameSize, false};
    case MediaKind::CineForm:
        return {0, 0, 1, 0, 0, false, 0, false};
    case MediaKind::ProRes:
        return {4 * kMiB, 0, 512, 0, 0, false, 0, true, true};
    case MediaKind::DNX:
        return {2 * kMiB, 0, 1, 0, 0, false};
    case MediaKind::Intra:
        return {intraCapacity(p), 0, 1, 0, 0, false};
    case MediaKind::Pcm: {
        // A sample here covers all channels: 16-bit stereo has 4 bytes, and 24000 of them make a
        // 96000-byte chunk, half a second at 48 kHz.
        const uint32_t frameBytes = uint32_t(p.channels) * uint32_t(p.bitsPerSample) / 8;
        return {frameBytes * 24000, 0, 1, 0, frameBytes, true};
    }
    case MediaKind::Aac:
        return {196608, 32, 1, 0, 0, false};
    case MediaKind::Timecode:
        return {128, 32, 1, 0, 4, false};
    case MediaKind::Caption:
        return {8192, 10, 1, 8192, 0, false};
    case MediaKind::AVC:
        return {3 * kMiB, std::max(1u, p.framesPerChunk), 1, 0, 0, false, 0, false};
    case MediaKind::XDCAM:
        return {6 * kMiB, kXdcamFramesPerChunk, 1, 0, 0, false, kXdcamGapBytes, true};
    }
    return {};
}

std::shared_ptr<MovAtom> makeMdia(MediaKind kind, const TrakParams& p, MediaTables& tables)
{
    const KindRow& row = rowOf(kind);
    auto entry = kind == MediaKind::Intra ? intraEntry(p) : sampleEntry(kind, p);
    if (!entry)
        return nullptr;
    const ChunkRule rule = chunkRule(kind, p);
    const Reserves reserves = reservesFor(kind, p);
    // A 64-bit chunk offset takes 8 bytes, so more entries than this would overflow a 32-bit byte
    // count. The check comes before the caller's tables are touched.
    if (reserves.chunkEntries > UINT32_MAX / 8)
        return nullptr;

    tables = {};
    const bool sound = kind == MediaKind::Pcm || kind == MediaKind::Aac;
    tables.mediaTimeScale = uint32_t(sound ? p.sampleRate : p.timeScale);
    // Moov tells PCM from AAC by this duration being 1, and divides sound positions by it.
    tables.sampleDuration = kind == MediaKind::Pcm ? 1 : kind == MediaKind::Aac ? p.samplesPerFrame : uint32_t(p.frameDuration);
    tables.mdhd = std::make_shared<Mdhd>(tables.mediaTimeScale);
    tables.stts = std::make_shared<Stts>(tables.sampleDuration);
    tables.stsc = std::make_shared<Stsc>(reserves.stscBytes);
    std::shared_ptr<MovAtom> sizeTable;
    if (rule.sampleBytes)
        sizeTable = tables.fixedSizes = std::make_shared<FixedSizeStsz>(rule.sampleBytes);
    else
        sizeTable = tables.sizes = std::make_shared<Stsz>(reserves.sizeBytes);
    // A 32-bit offset reaches only 4 GiB into the file, so just the timecode track takes this
    // form, and only on request.
    if (kind == MediaKind::Timecode && p.use32BitOffsets)
        tables.stco = std::make_shared<Stco32>(uint32_t(reserves.chunkEntries));
    else
        tables.stco = std::make_shared<Stco64>(uint32_t(reserves.chunkEntries));

    auto stbl = std::make_shared<MovAtom>(fourCC("stbl"));
    stbl->addChild(makeStsd(entry));
    const bool longGop = kind == MediaKind::AVC || kind == MediaKind::XDCAM;
    if (longGop) {
        // Key frames may come more often than the spacing says; the table then refuses them.
        tables.stss = std::make_shared<Stss>(stssReserveBytes(p.frameLimit, p.keyFrameSpacing));
        stbl->addChild(tables.stss);
    }
    stbl->addChild(tables.stts);
    stbl->addChild(tables.stsc);
    stbl->addChild(sizeTable);
    stbl->addChild(tables.stco);
    if (longGop) {
        // Eight bytes, a count and an offset, for each frame: the worst case, where no two
        // neighbours share an offset.
        tables.ctts = std::make_shared<Ctts>(clampBytes(uint64_t(p.frameLimit) * 8));
        tables.cslg = std::make_shared<Cslg>();
        stbl->addChild(tables.ctts);
        stbl->addChild(tables.cslg);
    }
    if (kind == MediaKind::XDCAM) {
        tables.sdtp = std::make_shared<Sdtp>(clampBytes(uint64_t(p.frameLimit) + 16));
        stbl->addChild(tables.sdtp);
    }

    auto minf = std::make_shared<MovAtom>(fourCC("minf"));
    switch (row.minf) {
    case MinfKind::Video:
        minf->addChild(std::make_shared<Vmhd>());
        break;
    case MinfKind::Sound:
        minf->addChild(std::make_shared<Smhd>());
        break;
    case MinfKind::Timecode:
        minf->addChild(std::make_shared<Gmhd>());
        minf->addChild(std::make_shared<Tmcd>());
        break;
    case MinfKind::Caption:
        minf->addChild(std::make_shared<Gmhd>());
        break;
    }
    minf->addChild(std::make_shared<Hdlr>(fourCC("dhlr"), fourCC("alis")));
    minf->addChild(std::make_shared<Dinf>());
    minf->addChild(stbl);

    auto mdia = std::make_shared<MovAtom>(fourCC("mdia"));
    mdia->addChild(tables.mdhd);
    mdia->addChild(std::make_shared<Hdlr>(fourCC("mhlr"), row.handler));
    mdia->addChild(minf);
    // Asked once the subtree is complete, since the reserves add up. By now tables is filled, so
    // the caller has to go by the null result.
    if (mdia->oversized())
        return nullptr;
    return mdia;
}
