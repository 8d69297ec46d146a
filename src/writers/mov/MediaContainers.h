#pragma once
// The media subtree of a track: "mdia" (media header, handler, "minf"), "minf" (media-type
// header, data handler, "dinf", "stbl"), "stbl" ("stsd" with the codec's one sample
// description, then the sample tables). What sets the codecs apart is data: the handler, the
// media-type headers, the sample description, which size table a track gets, and how much room
// each table reserves for the most frames the file is set up to hold (`frameLimit`).
//
// Every reserve follows the chunking of the track that fills it (chunkRule) and the chunk a
// refresh commits once a second of frames, so that a recording of frameLimit frames fits;
// tables still refuse entries beyond their room.

#include "writers/mov/MovAtom.h"
#include "writers/mov/SampleTables.h"
#include "writers/mov/SyncTables.h"
#include "writers/mov/TrackHeaders.h"
#include "writers/mov/TrakParams.h"

#include <memory>

enum class MediaKind {
    Uncompressed, // "2vuy", "v210", "r210": every frame frameSize bytes; one chunk per frame
    ProRes,       // sizes vary; 4 MiB chunks on 512-byte boundaries, written to the file frame by frame
    DNX,          // sizes vary; 2 MiB chunks
    Intra,        // MPEG IMX, AVC-Intra, DV: sizes vary; half a second at the bit rate, at most 4 MiB
    CineForm,     // sizes vary; one chunk per frame; cannot be cut
    Pcm,          // sample frames in chunks of half a second
    Aac,          // access units of 1024 sample frames in chunks of 32
    Timecode,     // 4-byte samples in chunks of 32
    Caption,      // "ccdp" samples in chunks of 10, each chunk padded to an 8192-byte slot
    AVC,          // H.264: framesPerChunk frames a chunk, key frames and composition offsets
    XDCAM,        // MPEG-2 long GOP: 10 frames a chunk then a gap of zeros; dependency bytes too
};

// How a track gathers its samples into chunks.
struct ChunkRule {
    uint32_t capacity = 0;    // bytes a chunk gathers; 0: every sample is a chunk of its own
    uint32_t maxSamples = 0;  // most samples in a chunk; 0: only the capacity limits it
    uint32_t alignment = 1;   // chunks start at multiples of this; the gap is zero bytes
    uint32_t slot = 0;        // chunks are padded with zeros to this many bytes; 0: no padding
    uint32_t sampleBytes = 0; // bytes of every sample; 0: sizes vary
    bool streamed = false;    // one call brings many samples, which may straddle chunks (PCM)
    uint32_t gapAfter = 0;    // zero bytes appended after every chunk, covered by no sample
    bool cuttable = true;     // whether the track can be cut back to an earlier frame
    // The open chunk goes to the file sample by sample, from the caller's memory, instead of
    // being gathered in the buffer; the other tracks hold their chunks until it closes.
    bool writtenThrough = false;
};

ChunkRule chunkRule(MediaKind kind, const TrakParams& params);

// The tables a track fills, found when the subtree is built.
struct MediaTables {
    std::shared_ptr<Mdhd> mdhd;
    std::shared_ptr<Stts> stts;
    std::shared_ptr<Stsc> stsc;
    std::shared_ptr<Stsz> sizes;               // sizes that vary; else null
    std::shared_ptr<FixedSizeStsz> fixedSizes; // one size for all; else null
    std::shared_ptr<Stco> stco;
    // Long-GOP video only; else null.
    std::shared_ptr<Stss> stss;
    std::shared_ptr<Ctts> ctts;
    std::shared_ptr<Cslg> cslg;
    std::shared_ptr<Sdtp> sdtp; // XDCAM only
    uint32_t mediaTimeScale = 0;
    uint32_t sampleDuration = 0; // media time units per sample
};

// The whole "mdia" subtree with every reserve; null when the kind has no sample description
// for these parameters.
std::shared_ptr<MovAtom> makeMdia(MediaKind kind, const TrakParams& params, MediaTables& tables);
