#include "capture/TessarayWriteMgrImpl.h"

#include "base/LoggedWait.h"
#include "base/TSYThreadPool.h"
#include "base/TessarayDbg.h"
#include "base/TessarayEventWait.h"
#include "buffers/TessarayFrame.h"
#include "capture/CaptureResults.h"
#include "capture/CaptureSystem.h"
#include "capture/TessarayEncodeResultHandler.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "utils/MediaCodeTexts.h"
#include "writers/MediaFileWriterFactory.h"

#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

// Frames over which the data rate is averaged.
constexpr size_t kDataRateFrames = 60;

std::string formatPrefix(int64_t channel, int64_t encoder)
{
    char text[64];
    std::snprintf(text, sizeof text, "WriteMgr[%d:%d]: ", int(channel), int(encoder));
    return text;
}

} // namespace

TessarayWriteMgrImpl::TessarayWriteMgrImpl(TessarayEncodeResultHandler* handler, int64_t channel,
                                           int64_t encoderIndex, const RecordParams& params)
    : m_handler(handler)
    , m_encoderIndex(encoderIndex)
    , m_params(params)
    , m_name("WriteMgr[" + std::to_string(channel) + ":" + std::to_string(encoderIndex) + " " +
             wrapperToString(params.encoderParams.wrapper) + "]")
    , m_logPrefix(formatPrefix(channel, encoderIndex))
{
}

TessarayWriteMgrImpl::~TessarayWriteMgrImpl()
{
    loggedJoin(m_name.c_str(), "the writer thread to end", m_thread);
}

TessarayResult TessarayWriteMgrImpl::open()
{
    if (m_thread) {
        // A manager writes one recording; a second thread on the same files would tear them.
        TSY_LOG("%sopen called while already open", m_logPrefix.c_str());
        return TSY_E_FAIL;
    }
    m_started.reset();
    m_stopFlag = false;
    m_thread = startNamedThread(m_name.c_str(), &TessarayWriteMgrImpl::threadEntry, this, nullptr);
    if (!m_thread) {
        TSY_LOG("%scannot start the writer thread", m_logPrefix.c_str());
        return TSY_E_FAIL;
    }
    // The thread answers once the files are open. A slow disk is no failure, and the thread
    // writes on this object: the open waits for the answer however long it takes.
    loggedWait(m_name.c_str(), "the files to open", m_started);
    return m_openResult;
}

TessarayResult TessarayWriteMgrImpl::close(bool flushDrive)
{
    if (!m_thread)
        return TSY_OK;
    m_flushDrive = flushDrive;
    m_events[kStop].set();
    // Every queued frame reaches the files before they are closed.
    loggedJoin(m_name.c_str(), "the queued frames to be written and the files closed", m_thread);
    return TSY_OK;
}

TessarayResult TessarayWriteMgrImpl::writeFrame(std::shared_ptr<TessarayFrame> frame)
{
    std::lock_guard hold(m_queueLock);
    if (!m_running || !frame)
        return TSY_E_FAIL;
    if (m_frameQueue.size() >= kQueueLimit)
        return TSY_E_QUEUE_FULL;
    m_frameQueue.push_back(std::move(frame));
    m_events[kFrame].set();
    return TSY_OK;
}

TessarayResult TessarayWriteMgrImpl::closePrimary()
{
    m_events[kClosePrimary].set();
    return TSY_OK;
}

TessarayResult TessarayWriteMgrImpl::closeSecondary()
{
    m_events[kCloseSecondary].set();
    return TSY_OK;
}

TessarayResult TessarayWriteMgrImpl::seek(const TessarayTimecode& timecode)
{
    std::lock_guard hold(m_seekLock);
    m_seekTimecode = timecode;
    m_events[kSeek].set();
    return TSY_OK;
}

TessarayResult TessarayWriteMgrImpl::setMasterFileName(const std::string& name)
{
    std::lock_guard hold(m_nameLock);
    m_masterFileName = name;
    TSY_LOG("%smaster file name %s", m_logPrefix.c_str(), name.c_str());
    return TSY_OK;
}

uint32_t TessarayWriteMgrImpl::threadEntry(void* self)
{
    static_cast<TessarayWriteMgrImpl*>(self)->run();
    return 0;
}

void TessarayWriteMgrImpl::run()
{
    {
        std::lock_guard hold(m_queueLock);
        m_running = true;
    }
    m_frameSizes.clear();
    m_openResult = openFiles();
    const TessarayResult openResult = m_openResult;
    m_started.set();
    m_handler->setNumWrites(m_encoderIndex, int32_t(m_writers.size()));

    if (openResult < 0) {
        TSY_LOG("%sthread exiting...", m_logPrefix.c_str());
        {
            std::lock_guard hold(m_queueLock);
            m_running = false;
        }
        m_handler->fileOpenFailed(m_encoderIndex, openResult);
        return;
    }

    TessarayEvent* waitHandles[kEventCount];
    for (size_t i = 0; i < kEventCount; ++i)
        waitHandles[i] = &m_events[i];
    while (!m_stopFlag) {
        const TessarayResult signalled = waitForAnyEvent(waitHandles, TSY_INFINITE);
        if (signalled < 0) {
            TSY_LOG("%swait failed, error = %ld", m_logPrefix.c_str(), long(signalled));
            continue;
        }
        handleEvent(size_t(signalled));
        for (size_t later = size_t(signalled) + 1; later < kEventCount; ++later) {
            if (waitHandles[later]->wait(0) == TSY_OK)
                handleEvent(later);
        }
    }
    // A seek asked for just before the stop may not have been looked at yet; it still sets
    // the length of the files.
    if (m_events[kSeek].wait(0) == TSY_OK)
        handleEvent(kSeek);

    closeFiles();
    m_handler->setNumWrites(m_encoderIndex, 0);
    std::lock_guard hold(m_queueLock);
    m_running = false;
}

TessarayResult TessarayWriteMgrImpl::openFiles()
{
    const TessarayEncoderParams& encoder = m_params.encoderParams;
    const bool twoFiles =
        m_params.writeMode == TsyWriteMode::Redundant || m_params.writeMode == TsyWriteMode::Rollover;
    const bool useDatabase = !m_params.insertRecording;
    auto addWriter = [&](const std::string& path, const TYDbTakeInfo& take) {
        m_writers.push_back(std::make_shared<Writer>(
            *this, path, take,
            createMediaFileWriter(encoder.wrapper, encoder.codec, m_params.insertRecording, encoder.ewcEnabled),
            useDatabase));
    };
    addWriter(m_params.primaryPath, m_params.primaryTake);
    if (twoFiles)
        addWriter(m_params.secondaryPath, m_params.secondaryTake);

    TessarayResult result = m_writers[0]->openFile();
    if (result < 0)
        return reportOpenFailure(*m_writers[0], true, result);
    TSY_LOG("%sOpened primary file %s", m_logPrefix.c_str(), m_writers[0]->path.c_str());
    if (!twoFiles)
        return TSY_OK;
    result = m_writers[1]->openFile();
    if (result < 0) {
        // The recording does not start: the primary, already open, is closed without a take.
        m_writers[0]->mediaWriter->close();
        m_writers[0]->irigDb.reset();
        m_writers[0]->isOpen = false;
        return reportOpenFailure(*m_writers[1], false, result);
    }
    TSY_LOG("%sOpened secondary file %s", m_logPrefix.c_str(), m_writers[1]->path.c_str());
    return TSY_OK;
}

TessarayResult TessarayWriteMgrImpl::reportOpenFailure(const Writer& writer, bool primary, TessarayResult result)
{
    TSY_LOG("%sFailed to open %s file %s: %s", m_logPrefix.c_str(), primary ? "primary" : "secondary",
            writer.path.c_str(), writer.openFailure.c_str());
    m_handler->writerError(m_encoderIndex, primary, result, writer.path);
    return result;
}

void TessarayWriteMgrImpl::handleEvent(size_t index)
{
    switch (index) {
    case kSeek: {
        TessarayTimecode timecode;
        {
            std::lock_guard hold(m_seekLock);
            timecode = m_seekTimecode;
        }
        TSY_LOG("%sSeeking to %s", m_logPrefix.c_str(),
                timecode.toString({.halveFrames = true, .markSecondField = true}).c_str());
        for (const std::shared_ptr<Writer>& writer : m_writers) {
            if (!writer->isOpen)
                continue;
            writer->mediaWriter->setInsertFrameInfo(timecode);
            writer->seekTo(timecode);
        }
        break;
    }
    case kFrame:
        writeQueued();
        break;
    case kClosePrimary:
        if (!m_writers.empty() && m_writers[0]->isOpen)
            m_writers[0]->closeFile();
        break;
    case kCloseSecondary:
        if (m_writers.size() >= 2 && m_writers[1]->isOpen)
            m_writers[1]->closeFile();
        break;
    case kStop:
        m_stopFlag = true;
        writeQueued();
        break;
    default:
        break;
    }
}

void TessarayWriteMgrImpl::writeQueued()
{
    TSYThreadPool& pool = captureSystem().threadPool();
    std::unique_lock hold(m_queueLock);
    while (!m_frameQueue.empty()) {
        std::shared_ptr<TessarayFrame> frame = std::move(m_frameQueue.front());
        m_frameQueue.pop_front();
        hold.unlock();

        // The files of one frame are written at the same time; the next frame waits for both.
        std::vector<TessarayEvent*> jobs;
        for (const std::shared_ptr<Writer>& writer : m_writers) {
            if (!writer->isOpen)
                continue;
            writer->currentFrame = frame;
            jobs.push_back(&writer->doneEvent);
            pool.acquire()->run(writer.get(), &Writer::onWriteJob);
        }
        // The jobs write from this frame into the files: never given up.
        if (!jobs.empty())
            loggedWaitAll(m_name.c_str(), "a frame's writes", jobs);
        for (const std::shared_ptr<Writer>& writer : m_writers)
            if (writer->isOpen && writer->writeResult >= 0)
                writer->keepIrigTime(*frame);
        reportFrame(uint32_t(frame->frameId()), frame);
        for (const std::shared_ptr<Writer>& writer : m_writers)
            writer->currentFrame.reset();
        hold.lock();
    }
}

void TessarayWriteMgrImpl::reportFrame(uint32_t frameId, const std::shared_ptr<TessarayFrame>& frame)
{
    if (frameId == 0) {
        std::vector<WriterFileEntry> primary, secondary;
        if (!m_writers.empty() && m_writers[0]->isOpen)
            m_writers[0]->mediaWriter->getFileList(primary);
        if (m_writers.size() >= 2 && m_writers[1]->isOpen)
            m_writers[1]->mediaWriter->getFileList(secondary);
        if (!primary.empty() || !secondary.empty())
            m_handler->fileListsReady(m_encoderIndex, primary, secondary);
        if (!primary.empty() && m_encoderIndex == 0)
            m_handler->masterFileNameChanged(primary.front().path);
    }

    size_t open = 0, failed = 0;
    bool primaryFailed = false;
    for (size_t k = 0; k < m_writers.size(); ++k) {
        Writer& writer = *m_writers[k];
        if (!writer.isOpen)
            continue;
        ++open;
        if (writer.writeResult >= 0)
            continue;
        TSY_LOG("%swrite failed on file %s", m_logPrefix.c_str(), writer.path.c_str());
        m_handler->writerError(m_encoderIndex, k == 0, TSY_E_WRITE_FAILED, writer.path);
        writer.closeFile();
        ++failed;
        primaryFailed = primaryFailed || k == 0;
    }
    // A frame that no file took is a failed write, also once every file has failed before.
    if (open == 0 || failed == open) {
        m_handler->writeFailed(m_encoderIndex, frameId);
    } else if (failed == 0) {
        m_handler->frameWritten(m_encoderIndex, frameId);
        const std::shared_ptr<TessarayFrameBuffer> encoded = frame->encodedBuffer();
        updateDataRate(encoded ? uint32_t(encoded->usedLength()) : 0);
    } else if (primaryFailed) {
        m_handler->primaryWriteFailed(m_encoderIndex, frameId);
    } else {
        m_handler->redundantWriteFailed(m_encoderIndex, frameId);
    }
}

void TessarayWriteMgrImpl::closeFiles()
{
    for (const std::shared_ptr<Writer>& writer : m_writers) {
        if (writer->isOpen)
            writer->closeFile();
        TSY_LOG("%sClosed file %s, start=%s end=%s dur=%s", m_logPrefix.c_str(), writer->path.c_str(),
                writer->startTimecode.toString({.halveFrames = true}).c_str(),
                writer->endTimecode.toString({.halveFrames = true}).c_str(),
                writer->durationTimecode.toString({.halveFrames = true}).c_str());
    }
    m_writers.clear();
}

void TessarayWriteMgrImpl::updateDataRate(uint32_t size)
{
    m_frameSizes.push_back(size);
    if (m_frameSizes.size() > kDataRateFrames)
        m_frameSizes.pop_front();
    const uint64_t sum = std::accumulate(m_frameSizes.begin(), m_frameSizes.end(), uint64_t(0));
    m_handler->setDataRate(m_encoderIndex, uint32_t(sum / m_frameSizes.size()));
}

TessarayTimecode TessarayWriteMgrImpl::outputTimecode(const TessarayTimecode& frameTimecode, bool logConversion) const
{
    if (!frameTimecode.isIrig())
        return frameTimecode;
    const TessarayEncoderParams& encoder = m_params.encoderParams;
    int32_t width = 0, height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, encoder.effectiveResolution());
    TessarayTimecode smpte;
    smpte.tcBase = getTimecodeBase(encoder.frameRate, interlaced);
    smpte.dropFrame = false;
    smpte.hours = frameTimecode.hours;
    smpte.minutes = frameTimecode.minutes;
    smpte.seconds = frameTimecode.seconds;
    smpte.frames =
        int32_t(std::floor(frameRateToFps(encoder.frameRate, interlaced) * frameTimecode.milliseconds * 0.001));
    if (logConversion)
        TSY_LOG("%sIRIG %s converted to SMPTE %s", m_logPrefix.c_str(), frameTimecode.toString().c_str(),
                smpte.toString().c_str());
    return smpte;
}
