#pragma once
// Lays out an OpenDML AVI file: a first RIFF "AVI " segment with the headers and the first
// stretch of media, then as many RIFF "AVIX" segments as needed. The stream headers carry super
// indexes that list standard index chunks ("ix00" for the picture, "ix01" for the sound); there
// is no legacy idx1 index. The super indexes are reserved in full up front, so the headers never
// move.
//
// The file stays readable while it grows: at every kRefreshInterval-th frame (and at the end of
// each segment) the chunks written since the last refresh get index chunks of their own, placed
// after them in the "movi" list, and the super indexes, the header totals and the RIFF and list
// sizes are rewritten in place to take them in. A recording that ends without a close (a crash,
// a killed process) thus keeps every frame up to the last refresh, found through the index. When
// a segment closes, its refresh indexes are merged into one index chunk per stream at its end and
// turn into JUNK, so a finished segment has one index per stream as before, and the super index
// holds one entry per closed segment besides the refreshes of the open one.
//
// Every frame is committed to the file as a whole, together with the refresh it completes: when
// the medium refuses it, the file is cut back to the frame before, and the writer still finishes
// the structure on close, so the file holds and indexes every frame written before the failure.

#include "writers/avi/AviFileOutput.h"
#include "writers/avi/AviStreamFormat.h"
#include "writers/avi/AviSuperIndex.h"

#include "encode/TessarayEncoderParams.h"

#include <cstdint>
#include <deque>
#include <vector>

struct AviChunkEntry {
    int64_t dataPosition; // the first byte after the chunk header
    uint32_t size;
};

class AviRiffWriter {
public:
    // A segment is closed before it would pass 1000 MiB, well inside the 1 GiB that old readers
    // of a RIFF segment cope with.
    static constexpr uint64_t kSegmentLimit = 0x3E800000;
    // Every this many frames the indexes, sizes and totals are refreshed: a second or less.
    static constexpr uint32_t kRefreshInterval = 25;
    // A segment is also closed once it holds this many refresh indexes, so that the super index
    // keeps room for them next to one entry per closed segment.
    static constexpr uint32_t kRefreshesPerSegment = 1024;

    // `segmentLimit` other than kSegmentLimit is for tests that cross segments with small files.
    explicit AviRiffWriter(uint64_t segmentLimit = kSegmentLimit) : m_segmentLimit(segmentLimit) {}

    // Starts a file on `output` (attached until finish): the first RIFF header.
    void start(AviFileOutput* output);
    // Describes the picture and, with audio channels in the settings, the sound; then writes
    // the headers. False, with the reason logged, for a codec, format or sound AVI cannot carry.
    bool describeStreams(const TessarayEncoderParams& params, uint32_t bytesPerSample);
    // One frame: the picture and, when there is an audio stream and `audioLength` is not 0,
    // the sound. False when the picture is empty or the file refused the frame.
    bool writeChunks(const uint8_t* video, uint32_t videoLength, const uint8_t* audio, uint32_t audioLength);
    // Indexes what is not yet indexed, closes the open segment and completes sizes and counts;
    // detaches the file. False when the file refused part of it.
    bool finish();

    bool hasAudioStream() const { return !m_audioStreams.empty(); }
    const AviAudioStreamInfo& audioStream() const { return m_audioStreams.front(); }
    // Whether a frame has reached the file.
    bool holdsFrames() const { return m_committedOnce; }

private:
    // The positions of the values filled in as the file grows.
    struct PatchPositions {
        int64_t totalFrames = 0;
        int64_t videoLength = 0;
        int64_t audioLength = 0;
        int64_t moviSize = 0; // of the open segment
    };
    // Index chunks placed in the file but not yet listed in the super indexes.
    struct PlacedIndexes {
        AviSuperIndex::Entry video{};
        AviSuperIndex::Entry audio{}; // size 0 when there is no sound to index
    };

    void beginSegment();
    void writeHeaders();
    void writeVideoStreamList(const AviVideoStreamInfo& video);
    void writeAudioStreamList(const AviAudioStreamInfo& audio);
    bool segmentIsFull(uint64_t frameBytes) const;
    // Appends index chunks for the open segment's chunks from `videoFrom` and `audioFrom` on.
    PlacedIndexes placeIndexes(size_t videoFrom, size_t audioFrom);
    AviSuperIndex::Entry placeStandardIndex(const char* indexId, const char* chunkId,
                                            const std::deque<AviChunkEntry>& chunks, size_t from, bool audio);
    // After the refresh indexes reached the file: lists them and rewrites tables, totals and sizes.
    bool publishRefresh(const PlacedIndexes& placed);
    // Indexes the chunks not yet indexed; true when there were none or the index reached the file.
    bool refresh();
    // Refreshes, then merges the segment's refresh indexes into one a stream.
    bool closeSegment();
    void mergeSegmentIndexes();
    void writeTablesAndSizes();

    const uint64_t m_segmentLimit;
    AviFileOutput* m_out = nullptr;
    std::vector<int64_t> m_segmentStarts; // position of each "RIFF"; the last one is open
    int64_t m_moviList = 0; // position of the open segment's "movi" LIST: the index base offset
    std::vector<AviVideoStreamInfo> m_videoStreams;
    std::vector<AviAudioStreamInfo> m_audioStreams;
    PatchPositions m_patch;
    AviSuperIndex m_videoIndex;
    AviSuperIndex m_audioIndex;
    std::deque<AviChunkEntry> m_videoChunks; // of the open segment
    std::deque<AviChunkEntry> m_audioChunks;
    size_t m_videoIndexed = 0; // chunks of the open segment that refresh indexes cover
    size_t m_audioIndexed = 0;
    std::vector<int64_t> m_refreshIndexes; // the open segment's refresh index chunks
    bool m_segmentClosed = false; // the last segment is complete: the next frame begins another
    bool m_headerWritten = false;
    bool m_committedOnce = false; // the headers are in the file
    bool m_broken = false; // the headers never reached the file: nothing to finish
    uint32_t m_framesWritten = 0;
};
