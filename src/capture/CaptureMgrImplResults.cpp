// The reports of the channel's encode and write managers, on their threads: counters of the
// encoder slotList, queued failures and closed managers for the record thread, and signals.

#include "capture/CaptureMgrImpl.h"

#include "capture/CaptureResults.h"

#include <algorithm>

namespace Capture {

namespace {

// writerError compares with this code so that an existing file is reported as FileExists and not
// under the general FileNotOpened.
constexpr TessarayResult kFileExistsResult = tsyCode(0xE0008604);

} // namespace

// The slot's owner keeps no naming of its own; it asks the manager's thread settings at the time
// of the call.
FrameNaming MgrImpl::SlotOwner::frameNaming() const
{
    return m_manager.threadSettings().naming;
}

// Changes one counter of the encoder at this index, and does nothing when slot() gives none. The
// lambda captures nothing, so step has to be a constant; a value that comes in as a parameter
// needs a lambda of its own, as in setNumWrites.
#define TSY_COUNT(index, field, step)                                                                              \
    do {                                                                                                           \
        if (Encoder* counted = slot(size_t(index)))                                                                \
            counted->updateCounters([](Encoder::Counters& c) { c.field += (step); });                              \
    } while (false)

// frameEncoded, encodeFailed and frameEncodeDropped each take one from queuedEncodes, so a frame
// must end in just one of them or the count drifts.
void MgrImpl::frameEncoded(int64_t index, uint32_t)
{
    TSY_COUNT(index, queuedEncodes, -1);
}

void MgrImpl::encodeFailed(int64_t index, uint32_t frameId)
{
    TSY_COUNT(index, queuedEncodes, -1);
    // The failure is only posted here, with the encoder's index and the frame's id; the record
    // thread deals with it, not the thread that reports.
    m_recordThread.postRecError({index, frameId, RecErrorType::Encode});
}

void MgrImpl::frameEncodeDropped(int64_t index, uint32_t)
{
    TSY_COUNT(index, queuedEncodes, -1);
    // The encoder fell behind: a frame is missing.
    raise(&TessarayCaptureMgr::captureError, TsyCaptureError::DroppedFrames);
}

// Adds the one that each of the write reports below takes back. Three frames queued, one written
// and one failed leave a count of 1.
void MgrImpl::frameQueuedForWrite(int64_t index, uint32_t)
{
    TSY_COUNT(index, queuedWrites, 1);
}

// This also takes one away, so the count balances only if the frame was reported through
// frameQueuedForWrite before.
void MgrImpl::writeRequestFailed(int64_t index, uint32_t frameId)
{
    TSY_COUNT(index, queuedWrites, -1);
    m_recordThread.postRecError({index, frameId, RecErrorType::WriteNotQueued});
}

void MgrImpl::frameWritten(int64_t index, uint32_t)
{
    TSY_COUNT(index, queuedWrites, -1);
}

void MgrImpl::writeFailed(int64_t index, uint32_t frameId)
{
    TSY_COUNT(index, queuedWrites, -1);
    m_recordThread.postRecError({index, frameId, RecErrorType::Write});
}

// Apart from its error type this equals writeFailed: the type tells the record thread which of the
// two destinations failed.
void MgrImpl::primaryWriteFailed(int64_t index, uint32_t frameId)
{
    TSY_COUNT(index, queuedWrites, -1);
    m_recordThread.postRecError({index, frameId, RecErrorType::PrimaryWrite});
}

void MgrImpl::redundantWriteFailed(int64_t index, uint32_t frameId)
{
    TSY_COUNT(index, queuedWrites, -1);
    m_recordThread.postRecError({index, frameId, RecErrorType::RedundantWrite});
}

void MgrImpl::frameWriteDropped(int64_t index, uint32_t)
{
    TSY_COUNT(index, queuedWrites, -1);
    // The drive fell behind: a frame is missing.
    raise(&TessarayCaptureMgr::captureError, TsyCaptureError::DroppedFrames);
}

void MgrImpl::fileOpenFailed(int64_t index, TessarayResult code)
{
    TSY_COUNT(index, queuedWrites, -1);
    // Only TSY_E_PATH_TOO_LONG is told apart; any other code goes on as OpenFailed, and the code
    // itself is not passed along.
    m_recordThread.postRecError(
        {index, 1, code == TSY_E_PATH_TOO_LONG ? RecErrorType::NameTooLong : RecErrorType::OpenFailed});
}

#undef TSY_COUNT

void MgrImpl::encodeMgrClosed(int64_t index, TessarayEncodeMgr* manager)
{
    // Only the identity crosses: the record thread drops the slot's reference, never this thread.
    m_recordThread.postClosedEncoder({index, manager});
}

void MgrImpl::takeAdded(int64_t index, int64_t takeId)
{
    // The flag is true for encoder 0 and false for the others, so a listener gets no index beyond
    // that.
    raise(&TessarayCaptureMgr::takeAdded, TYInt64(takeId), index == 0);
}

// The counter is stored before the signals go out, so a listener that calls getNumWrites finds the
// new value. The data rate is announced as well, though it is not changed here.
void MgrImpl::setNumWrites(int64_t index, int32_t count)
{
    if (Encoder* counted = slot(size_t(index)))
        counted->updateCounters([count](Encoder::Counters& c) { c.numWrites = count; });
    raise(&TessarayCaptureMgr::s_numWritesChanged, size_t(index));
    raise(&TessarayCaptureMgr::s_dataRateChanged, size_t(index));
}

void MgrImpl::setDataRate(int64_t index, uint32_t averageBytes)
{
    if (Encoder* counted = slot(size_t(index)))
        counted->updateCounters([averageBytes](Encoder::Counters& c) { c.dataRate = averageBytes; });
    raise(&TessarayCaptureMgr::s_dataRateChanged, size_t(index));
}

// Hands both lists to the encoder and raises no signal; readers fetch them through
// getEncoderFiles.
void MgrImpl::fileListsReady(int64_t index, const std::vector<WriterFileEntry>& primaryFiles,
                             const std::vector<WriterFileEntry>& secondaryFiles)
{
    if (Encoder* listed = slot(size_t(index)))
        listed->setFileLists(primaryFiles, secondaryFiles);
}

void MgrImpl::fileListsCleared(int64_t index)
{
    if (Encoder* listed = slot(size_t(index)))
        listed->clearFileLists();
}

// The names are stored before the signal, so that getRecordFilenames answers with the new ones
// when a listener asks.
void MgrImpl::recordFilenamesReady(int64_t index, const std::string& primary, const std::string& secondary)
{
    if (Encoder* named = slot(size_t(index)))
        named->setCurrentFileNames(primary, secondary);
    raise(&TessarayCaptureMgr::recordFilenameChanged, size_t(index));
}

void MgrImpl::begunOpening(int64_t index)
{
    raise(&TessarayCaptureMgr::begunOpening, size_t(index));
}

void MgrImpl::endedOpening(int64_t index)
{
    raise(&TessarayCaptureMgr::endedOpening, size_t(index));
}

void MgrImpl::writerError(int64_t index, bool primary, TessarayResult code, const std::string& fileName)
{
    // Three codes have an error of their own. Whatever else comes in, TSY_E_PATH_TOO_LONG for
    // example, is reported as FileNotOpened.
    const int error = code == kFileExistsResult        ? TsyCaptureError::FileExists
                      : code == TSY_E_WRITE_FAILED     ? TsyCaptureError::WriteFailed
                      : code == TSY_E_TAKE_ROW_REFUSED ? TsyCaptureError::TakeRowRefused
                                                       : TsyCaptureError::FileNotOpened;
    raise(&TessarayCaptureMgr::writerError, error, index == 0, primary, QString::fromStdString(fileName));
}

void MgrImpl::begunClosing(int64_t index)
{
    raise(&TessarayCaptureMgr::begunClosing, size_t(index));
}

void MgrImpl::endedClosing(int64_t index)
{
    raise(&TessarayCaptureMgr::endedClosing, size_t(index));
}

void MgrImpl::masterFileNameChanged(const std::string& path)
{
    const auto slotList = encoderSlots();
    // Starts at 1 because slot 0 is the master whose name changed; the others follow it. With a
    // single encoder the loop does nothing.
    for (size_t i = 1; i < slotList.size(); ++i)
        slotList[i]->followMasterFileName(path);
}

uint32_t MgrImpl::getNumQueuedEnc(size_t index)
{
    Encoder* counted = slot(index);
    // The count is signed and can be below zero for a moment when a frame's end is counted before
    // its start. Without the clamp, -1 would read as 4294967295.
    return counted ? uint32_t(std::max(0, counted->counters().queuedEncodes)) : 0;
}

size_t MgrImpl::framesWaitingToEncode(size_t index)
{
    Encoder* counted = slot(index);
    // Asks the encoder itself and not the counters, so the answer can differ from getNumQueuedEnc.
    return counted ? counted->framesWaitingToEncode() : 0;
}

uint32_t MgrImpl::getNumQueuedWrite(size_t index)
{
    Encoder* counted = slot(index);
    return counted ? uint32_t(std::max(0, counted->counters().queuedWrites)) : 0;
}

uint32_t MgrImpl::getDataRate(size_t index)
{
    Encoder* counted = slot(index);
    return counted ? counted->counters().dataRate : 0;
}

uint32_t MgrImpl::getNumWrites(size_t index)
{
    Encoder* counted = slot(index);
    return counted ? uint32_t(counted->counters().numWrites) : 0;
}

uint32_t MgrImpl::getMaxNumWrites(size_t index)
{
    Encoder* counted = slot(index);
    return counted ? uint32_t(counted->counters().maxWritesPerFrame) : 0;
}

// The text is cleared first, so the caller gets an empty string, not an old path, when slot 0 has
// no encoder or its primary list is empty.
void MgrImpl::getFirstRecordFile(std::string& out)
{
    out.clear();
    std::vector<WriterFileEntry> primary, secondary;
    if (Encoder* first = slot(0))
        first->getFileLists(primary, secondary);
    if (!primary.empty())
        out = primary.front().path;
}

// Without an encoder at this index both lists are left as the caller passed them, so pass empty
// ones to tell "no files" from old content.
void MgrImpl::getEncoderFiles(size_t index, std::vector<WriterFileEntry>& primary,
                              std::vector<WriterFileEntry>& secondary)
{
    if (Encoder* listed = slot(index))
        listed->getFileLists(primary, secondary);
}

// Reads the encoder's kept lists, where getEncoderFiles reads the current ones.
void MgrImpl::getEncoderTakeFiles(size_t index, std::vector<WriterFileEntry>& primary,
                                  std::vector<WriterFileEntry>& secondary)
{
    if (Encoder* listed = slot(index))
        listed->getKeptFileLists(primary, secondary);
}

// Both names stay unchanged when the index has no encoder.
void MgrImpl::getRecordFilenames(size_t index, std::string& primary, std::string& secondary)
{
    if (Encoder* named = slot(index)) {
        primary = named->currentPrimaryFileName();
        secondary = named->currentSecondaryFileName();
    }
}

// False also stands for an index without an encoder, here and in isEncoderOpen.
bool MgrImpl::isRolledOver(size_t index)
{
    Encoder* slotted = slot(index);
    return slotted && slotted->rolledOver();
}

bool MgrImpl::isEncoderOpen(size_t index)
{
    Encoder* slotted = slot(index);
    return slotted && slotted->isOpen();
}

} // namespace Capture
