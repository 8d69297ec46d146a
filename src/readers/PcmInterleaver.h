#pragma once
// Putting the audio of several tracks (or companion files) into one block of interleaved sample
// frames: each frame holds every source's frame bytes in source order. Whatever a source could
// not give is silence, never bytes left over from an earlier frame.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Fills a block of whole sample frames from successive reads of one track, each of which may
// give fewer frames than asked.
class PcmBlockFill {
public:
    PcmBlockFill(std::span<uint8_t> block, size_t frameBytes);

    bool full() const { return m_filled == m_block.size(); }
    size_t framesFilled() const { return m_filled / m_frameBytes; }
    // Takes the whole frames of `bytes` that still fit; answers how many, so the caller moves
    // its read position on by them.
    size_t append(std::span<const uint8_t> bytes);
    // Silences the frames no read gave; answers the frames that came from the source.
    size_t finish();

private:
    std::span<uint8_t> m_block;
    size_t m_frameBytes;
    size_t m_filled = 0;
};

// One source's frames for interleavePcm: `data` holds its frames back to back.
struct PcmRun {
    std::span<const uint8_t> data;
    size_t frameBytes = 0;
};

// Writes `count` interleaved frames into `destination` (count x the sum of the frame sizes
// bytes). A source holding fewer than `count` frames gives silence for the rest. Answers the
// frames every source gave.
size_t interleavePcm(std::span<const PcmRun> sources, size_t count, uint8_t* destination);

// The decoded audio of several tracks, buffered per track until every track can give the
// frames of a picture. Decoders push whole access units; the reader takes picture-sized runs.
class PcmInterleaver {
public:
    // One frame size (channels x bytes per sample) per track.
    explicit PcmInterleaver(std::vector<size_t> frameBytes);

    // Appends decoded audio to one track. Bytes that do not fit in its buffer are dropped and
    // the answer is false; the reader takes frames before a buffer can fill when it works as
    // meant (at most a picture's frames plus one access unit are held).
    bool push(size_t track, std::span<const uint8_t> bytes);
    // The frames the first track can give; negative while frames to skip are still due.
    int64_t available() const;
    // Writes `count` interleaved frames into `destination`; a track holding fewer gives silence
    // for the rest. Answers the frames every track gave.
    size_t interleave(uint8_t* destination, size_t count);
    // Empties every track and drops the next `frames` frames pushed to each, so that decoding
    // restarted at an access unit delivers from a sample inside it.
    void skip(size_t frames);

    size_t trackCount() const { return m_tracks.size(); }

private:
    struct Ring {
        size_t frameBytes = 0;
        std::vector<uint8_t> bytes;
        size_t readAt = 0;
        size_t held = 0; // bytes
        size_t toSkip = 0; // bytes
    };
    std::vector<Ring> m_tracks;
};
