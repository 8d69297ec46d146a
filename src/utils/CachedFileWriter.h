#pragma once
// A writer with a 64 KiB buffer over a C stream that its owner opens and closes. Container
// writers put many small pieces (atom headers, index entries, samples) through it; a piece of
// 64 KiB or more bypasses the buffer, in one write from the caller's memory. Once an end mark is set (setPosition), size() reports the highest offset written
// rather than the stream's length.
//
// A failed or short write to the stream is remembered: write() and flush() return false from
// then on, so that a full disk is never taken for success. Positions keep advancing as if the
// bytes had been written, so that later offsets stay where the owner expects them.

#include <cstdint>
#include <cstdio>
#include <memory>

class Writer {
public:
    virtual bool write(const void* data, uint32_t length) = 0;
    virtual int64_t position() = 0;
    virtual int64_t size() = 0;
    virtual void seek(int64_t position) = 0;
    virtual bool seekToEnd() = 0;
    virtual int setPosition(int64_t position) = 0;
    virtual ~Writer() = default;
};

class CachedFileWriter : public Writer {
public:
    static constexpr uint32_t kBufferSize = 65536;

    // `stream` is the owner's variable holding a stream open for writing and reading; the
    // writer follows it when the owner reopens the file.
    explicit CachedFileWriter(FILE*& stream);
    ~CachedFileWriter() override; // flushes; the stream stays open
    CachedFileWriter(const CachedFileWriter&) = delete;
    CachedFileWriter& operator=(const CachedFileWriter&) = delete;

    bool write(const void* data, uint32_t length) override;
    int64_t position() override { return m_bufferPosition + m_buffered; }
    int64_t size() override;
    void seek(int64_t position) override;
    bool seekToEnd() override;
    // Drops what is buffered: call it when the buffer is empty (after seek or size).
    int setPosition(int64_t position) override;

    // Writes what is buffered; false when this or any earlier write to the stream failed.
    bool flush();
    bool failed() const { return m_failed; }

private:
    bool writeToStream(const void* data, uint32_t length);
    // The stream's length from its file, without moving it; -1 when unknown.
    int64_t streamLength() const;
    void fail(uint32_t length);
    void raiseEndMark(int64_t position);

    FILE*& m_stream;
    std::unique_ptr<uint8_t[]> m_buffer;
    uint32_t m_buffered = 0;
    int64_t m_bufferPosition = 0;
    int64_t m_endMark = 0;
    bool m_failed = false;
};
