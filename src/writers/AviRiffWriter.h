#pragma once
// Lays out an OpenDML AVI file: a first RIFF "AVI " segment with the headers and the first
// stretch of media, then as many RIFF "AVIX" segments as needed. Each segment ends with its
// own standard index chunks ("ix00" for the picture, "ix01" for the sound), and the stream
// headers carry super indexes that list them; there is no legacy idx1 index. The super indexes
// are reserved in full up front, so the headers never move.
//
// Every frame is committed to the file as a whole: when the medium refuses it, the file is cut
// back to the frame before and the writer still finishes the structure on close, so the file
// holds every frame written before the failure.

#include "writers/AviFileOutput.h"
#include "writers/AviStreamFormat.h"

#include "encode/TessarayEncoderParams.h"

#include <array>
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
    // Entries each super index has room for: about 4 TB of segments.
    static constexpr uint32_t kSuperIndexEntries = 4096;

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
    // Closes the open segment and completes sizes and counts; detaches the file. False when
    // the file refused part of it.
    bool finish();

    bool hasAudioStream() const { return !m_audioStreams.empty(); }
    const AviAudioStreamInfo& audioStream() const { return m_audioStreams.front(); }
    uint32_t totalVideoFrames() const { return m_totalVideoFrames; }
    // Whether a frame has reached the file.
    bool holdsFrames() const { return m_committedOnce; }

private:
    // The positions of the values filled in as the file grows.
    struct PatchPositions {
        int64_t totalFrames = 0;
        int64_t videoLength = 0;
        int64_t videoSuperIndex = 0; // first entry
        int64_t audioLength = 0;
        int64_t audioSuperIndex = 0;
        int64_t moviSize = 0; // of the open segment
        int64_t videoEntriesInUse = 0;
        int64_t audioEntriesInUse = 0;
    };

    void beginSegment();
    void writeHeaders();
    void writeVideoStreamList(const AviVideoStreamInfo& video);
    void writeAudioStreamList(const AviAudioStreamInfo& audio);
    // Reserves a super index for chunks `chunkId`; returns the position of its first entry and
    // sets `entriesInUse` to that of its count.
    int64_t writeSuperIndex(const char* chunkId, int64_t& entriesInUse);
    int64_t writeStandardIndex(const char* indexId, const char* chunkId, const std::deque<AviChunkEntry>& chunks);
    bool closeSegment();
    void finishFile();
    void putChunk(const char* chunkId, const uint8_t* data, uint32_t length, std::deque<AviChunkEntry>& entries);

    const uint64_t m_segmentLimit;
    AviFileOutput* m_out = nullptr;
    std::vector<int64_t> m_segmentStarts; // position of each "RIFF"; the last one is open
    int64_t m_moviList = 0; // position of the open segment's "movi" LIST: the index base offset
    std::vector<AviVideoStreamInfo> m_videoStreams;
    std::vector<AviAudioStreamInfo> m_audioStreams;
    PatchPositions m_patch;
    std::deque<AviChunkEntry> m_videoChunks; // of the open segment
    std::deque<AviChunkEntry> m_audioChunks;
    bool m_headerWritten = false;
    bool m_committedOnce = false; // the headers are in the file
    bool m_broken = false; // the headers never reached the file: nothing to finish
    uint32_t m_totalVideoFrames = 0;
    uint64_t m_totalAudioSamples = 0;
};
