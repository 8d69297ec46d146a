#pragma once
// How encode managers and write managers report to the channel's capture manager: every
// outcome of every frame, file lists, take records and the open and close steps. Callbacks
// come on the managers' own threads, encoder index first; frame ids are the low 32 bits of
// the frame's id. Each frame ends with exactly one of the encode results (frameEncoded,
// encodeFailed, frameEncodeDropped) and, when encoded, one of the write results
// (writeRequestFailed, frameWriteDropped, frameWritten, writeFailed, primaryWriteFailed,
// redundantWriteFailed).

#include "writers/TessarayMediaFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

class TessarayEncodeMgr;

class TessarayEncodeResultHandler {
public:
    virtual ~TessarayEncodeResultHandler() = default;

    virtual void frameEncoded(int64_t index, uint32_t frameId) = 0;
    virtual void encodeFailed(int64_t index, uint32_t frameId) = 0;
    // The frame was not encoded: its queue was full, the encoder was missing or the encode
    // manager closed with the frame still queued.
    virtual void frameEncodeDropped(int64_t index, uint32_t frameId) = 0;
    // Comes before frameEncoded and before the frame reaches the writer, so that a frame on its
    // way always counts as waiting for one of them; one of the write results follows.
    virtual void frameQueuedForWrite(int64_t index, uint32_t frameId) = 0;
    virtual void writeRequestFailed(int64_t index, uint32_t frameId) = 0;
    virtual void frameWritten(int64_t index, uint32_t frameId) = 0;
    // Every open file failed on the frame, or no file was open any more.
    virtual void writeFailed(int64_t index, uint32_t frameId) = 0;
    virtual void primaryWriteFailed(int64_t index, uint32_t frameId) = 0;
    virtual void redundantWriteFailed(int64_t index, uint32_t frameId) = 0;
    // The write manager's queue was full.
    virtual void frameWriteDropped(int64_t index, uint32_t frameId) = 0;
    // The encode thread ended. Do not drop the last reference to the manager in here: its
    // destruction waits for the very thread that calls.
    virtual void encodeMgrClosed(int64_t index, TessarayEncodeMgr* manager) = 0;
    virtual void takeAdded(int64_t index, int64_t takeId) = 0;
    virtual void setNumWrites(int64_t index, int32_t count) = 0;
    virtual void setDataRate(int64_t index, uint32_t averageBytes) = 0;
    virtual void fileListsReady(int64_t index, const std::vector<WriterFileEntry>& primaryFiles,
                                const std::vector<WriterFileEntry>& secondaryFiles) = 0;
    virtual void fileListsCleared(int64_t index) = 0;
    virtual void recordFilenamesReady(int64_t index, const std::string& primary, const std::string& secondary) = 0;
    virtual void begunOpening(int64_t index) = 0;
    virtual void endedOpening(int64_t index) = 0;
    virtual void writerError(int64_t index, bool primary, TessarayResult code, const std::string& fileName) = 0;
    virtual void begunClosing(int64_t index) = 0;
    virtual void endedClosing(int64_t index) = 0;
    virtual void fileOpenFailed(int64_t index, TessarayResult code) = 0;
    virtual void masterFileNameChanged(const std::string& path) = 0;
};
