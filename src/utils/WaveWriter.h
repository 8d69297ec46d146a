#pragma once
// Writes one mono 48 kHz broadcast WAV side file: a fixed 702-byte header (a JUNK chunk that
// keeps room for ds64, bext with the start time as its time reference, fmt, fact, data),
// then the samples through a 64 KiB buffer. close() patches the sizes and turns the file into
// RF64 when it has outgrown 32-bit sizes; refresh() does the same while the file stays open, so
// that a recording killed or stopped by a full disk keeps its sound up to the last refresh.
//
// Every failed write, including the size patching, makes write() or close() return false:
// a full disk is reported, and what reached the file stays there.

#include "base/DiskRoom.h"
#include "utils/CachedFileWriter.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// The time of the first sample: a timecode and its integer frame rate.
struct WaveStartTime {
    int hours = 0, minutes = 0, seconds = 0, frames = 0;
    int frameRate = 0;
};

class WaveWriter {
public:
    static constexpr int64_t kHeaderSize = 702;
    static constexpr uint32_t kSampleRate = 48000;
    static constexpr uint64_t kRiffSizeLimit = 0xFFFFFFFFu;

    WaveWriter() = default;
    ~WaveWriter();
    WaveWriter(const WaveWriter&) = delete;
    WaveWriter& operator=(const WaveWriter&) = delete;

    bool open(const std::string& path, int bytesPerSample, const WaveStartTime& startTime);
    bool write(const void* data, uint32_t length);
    // Makes sure the disk has room for `length` more bytes before they are written, so that a
    // full disk refuses the sound of a frame whole; false when it has not.
    bool reserve(uint32_t length);
    // Writes what is buffered and gives the header the sizes of what the file holds; false,
    // leaving the header as last refreshed, once a write has failed.
    bool refresh();
    bool close();

    uint64_t samplesWritten() const { return m_samples; }
    // Gives a file this writer began and never closed (its recording interrupted) the sizes of
    // every whole sample frame it holds, where its header gives those of the last refresh.
    // False, with the reason in `why` and the file as it was, for a file that cannot be
    // written or is not laid out as this writer lays out its files.
    static bool mendInterrupted(const std::string& path, std::string& why);
    // Samples since midnight of the first sample: the bext time reference.
    static uint64_t timeReference(const WaveStartTime& startTime);

    // Tests lower the largest RIFF size (file length - 8) to reach the RF64 promotion
    // without writing 4 GiB.
    void setRiffSizeLimitForTest(uint64_t limit) { m_riffSizeLimit = limit; }

private:
    FILE* m_stream = nullptr;
    std::unique_ptr<CachedFileWriter> m_writer;
    std::unique_ptr<DiskRoom> m_room;
    uint64_t m_samples = 0;
    int m_channels = 1;
    int m_bytesPerSample = 0;
    uint64_t m_riffSizeLimit = kRiffSizeLimit;
    bool m_open = false;
};
