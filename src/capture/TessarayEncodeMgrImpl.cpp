#include "capture/TessarayEncodeMgrImpl.h"

#include "base/LoggedWait.h"
#include "base/SystemInfo.h"
#include "base/TSYThreadPool.h"
#include "base/TessarayDbg.h"
#include "base/TessarayEventWait.h"
#include "buffers/TessarayCachedAllocator.h"
#include "buffers/TessarayFrame.h"
#include "capture/BurnInStage.h"
#include "capture/CaptureResults.h"
#include "capture/CaptureSystem.h"
#include "capture/CodecStage.h"
#include "capture/EncodeBufferAllocator.h"
#include "capture/KmlStage.h"
#include "capture/LutStage.h"
#include "capture/ProcessingChain.h"
#include "capture/ResizeStage.h"
#include "capture/TessarayEncodeResultHandler.h"
#include "capture/TessarayWriteMgrImpl.h"
#include "encode/EncoderFactory.h"
#include "utils/MediaCodeTexts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Free blocks each of the manager's caches keeps.
constexpr uint64_t kCachedBlocks = 4;
// Workers of the stages that draw into or convert pictures; each works on its own frame.
constexpr int kBurnInWorkers = 6;
constexpr int kResizeWorkers = 4;
// How often a frame of an encoder's flush looks for room in the write queue.
constexpr std::chrono::milliseconds kWriteRoomPoll{1};
// Slices an open waits for the encode thread's first step, which it takes before anything
// else: a thread not running after them has failed to start.
constexpr uint32_t kStartWaitSlices = 6;

// "EncodeMgr[channel:encoder] (name)", the start of every log line of the manager.
std::string managerName(int64_t channel, int64_t encoder, const std::string& name)
{
    char text[256];
    std::snprintf(text, sizeof text, "EncodeMgr[%d:%d] (%s)", int(channel), int(encoder), name.c_str());
    return text;
}

} // namespace

TessarayEncodeMgrImpl::TessarayEncodeMgrImpl(int64_t channelIndex, const RecordParams& params,
                                             TessarayEncodeResultHandler* handler, int64_t encoderIndex,
                                             const std::string& encoderName, Allocators allocators,
                                             std::shared_ptr<ProcessorMgr> chain)
    : m_channel(channelIndex)
    , m_encoderIndex(encoderIndex)
    , m_name(encoderName)
    , m_who(managerName(channelIndex, encoderIndex, encoderName))
    , m_logPrefix(m_who + ": ")
    , m_handler(handler)
    , m_params(params)
    , m_allocators(std::move(allocators))
    , m_chain(std::move(chain))
{
}

TessarayEncodeMgrImpl::~TessarayEncodeMgrImpl()
{
    waitClosed();
    // Stages hold their successors: unlink them one by one so none outlives the chain.
    std::shared_ptr<ProcessorMgr> stage = std::move(m_chain);
    while (stage) {
        std::shared_ptr<ProcessorMgr> next = stage->next();
        stage->setNext(nullptr);
        stage = std::move(next);
    }
    std::lock_guard hold(m_queueLock);
    m_queue.clear();
}

TessarayEncodeMgrImpl::Allocators TessarayEncodeMgrImpl::makeAllocators(int64_t channelIndex, int64_t encoderIndex)
{
    auto make = [&](const char* kind) {
        const std::string name = "EncMgr" + std::string(kind) + "Alloc[" + std::to_string(channelIndex) + ":" +
                                 std::to_string(encoderIndex) + "]";
        return std::make_shared<TessarayCachedAllocator>(&TessarayEncBufAllocImpl::instance(), kCachedBlocks, name);
    };
    return {make("EncBuf"), make("AudBuf"), make("BurnInBuf"), make("ResizeBuf")};
}

int TessarayEncodeMgrImpl::codecWorkerCount(const TessarayEncoderParams& params)
{
    // Workers by codec code; -1 marks the codecs whose count depends on the job. ProRes has two:
    // a frame is coded in passes over its rows with the rate worked out on one thread between
    // them, and a second frame in its own encoder keeps the processors busy meanwhile (a frame's
    // bytes never depend on the one before).
    static constexpr int kWorkers[] = {1, -1, -1, 2, 1, -1, 1, 1, 1, 1, 2, 1, 1, 12, 12, 0, 1, 4, 1};
    const TessarayCodec codec = params.codec;
    if (codec < 0 || codec >= int(std::size(kWorkers)))
        return 0;
    const bool bigMachine = isVlOrVjHardware();
    switch (codec) {
    case TsyCodec::CineForm: {
        const TessarayResolution_t raster = params.effectiveResolution();
        if (raster == TsyResolution::DCI4K || raster == TsyResolution::UHD)
            return 16;
        return bigMachine ? 4 : 2;
    }
    case TsyCodec::DNxHD:
        return params.pixelFormat == TsyPixelFormat::RGB10 || params.pixelFormat == TsyPixelFormat::RGB12 ? 4 : 2;
    case TsyCodec::CineForm3D:
        return bigMachine ? 4 : 5;
    default:
        return kWorkers[codec];
    }
}

std::optional<std::shared_ptr<TessarayEncodeMgrImpl::ProcessorMgr>>
TessarayEncodeMgrImpl::buildChain(const RecordParams& params, const Allocators& allocators,
                                  const std::string& name, TSYThreadPool& pool)
{
    const TessarayEncoderParams& encoder = params.encoderParams;
    std::vector<std::shared_ptr<ProcessorMgr>> stages;
    auto addStage = [&](int32_t doneCode, int workers, const auto& makeWorker) {
        auto stage = std::make_shared<ProcessorMgr>(doneCode, pool);
        for (int i = 0; i < workers; ++i)
            stage->addWorker(makeWorker());
        stages.push_back(std::move(stage));
    };
    if (encoder.writeKML == 1) {
        addStage(EncodeStage::KmlDone, 1, [&] { return std::make_shared<KmlWriter>(encoder.KMLInterval); });
    }
    // The H.264 encoders draw the texts themselves, from what the single burn-in worker queues.
    std::shared_ptr<BurnInQueue> h264BurnIn;
    if (hasBurnIn(encoder)) {
        if (encoder.codec == TsyCodec::H264Cpu || encoder.codec == TsyCodec::H264Gpu) {
            auto worker = std::make_shared<DummyOverlay>(params);
            h264BurnIn = worker->overlayList();
            addStage(EncodeStage::BurnInDone, 1, [&] { return worker; });
        } else {
            addStage(EncodeStage::BurnInDone, kBurnInWorkers,
                     [&] { return std::make_shared<Overlay>(params, allocators.burnIn); });
        }
    }
    if (!encoder.lutFile.empty())
        addStage(EncodeStage::LutDone, 1, [&] { return std::make_shared<LUT>(encoder); });
    if (encoder.codec == TsyCodec::ProResSD)
        addStage(EncodeStage::ResizeDone, kResizeWorkers,
                 [&] { return std::make_shared<Resizer>(encoder, allocators.resize); });
    if (const int workers = codecWorkerCount(encoder); workers > 0) {
        auto codec = std::make_shared<CodecMgr>(encoder, allocators.encoded, pool);
        for (int i = 0; i < workers; ++i)
            codec->addWorker(
                std::make_shared<Codec>(encoder, params.insertRecording, name, allocators.audio, h264BurnIn));
        stages.push_back(std::move(codec));
    }
    // Every worker of every stage initialises at the same time.
    for (const auto& stage : stages)
        stage->initAll();
    bool setUp = true;
    for (const auto& stage : stages)
        setUp = stage->waitInitAll(name.c_str()) && setUp;
    if (!setUp) {
        // A chain without one of its workers cannot record what the settings ask for. The
        // stages, not linked yet, close the workers that did set up as they go.
        TSY_LOG("%s: the processing chain cannot be set up (codec %s, quality %d, resolution %d, pixel format %d): "
                "a worker refused the settings; the encoder does not record",
                name.c_str(), codecToShortString(encoder.codec).c_str(), int(encoder.quality), int(encoder.resolution),
                int(encoder.pixelFormat));
        return std::nullopt;
    }
    for (size_t i = 0; i + 1 < stages.size(); ++i)
        stages[i]->setNext(stages[i + 1]);
    return stages.empty() ? nullptr : stages.front();
}

std::shared_ptr<TessarayEncodeMgr> createEncodeMgr(int64_t channelIndex, const RecordParams& params,
                                                   TessarayEncodeResultHandler* handler, int64_t encoderIndex,
                                                   const std::string& encoderName)
{
    TessarayEncodeMgrImpl::Allocators allocators = TessarayEncodeMgrImpl::makeAllocators(channelIndex, encoderIndex);
    auto chain = TessarayEncodeMgrImpl::buildChain(params, allocators, managerName(channelIndex, encoderIndex, encoderName),
                                                   captureSystem().threadPool());
    if (!chain)
        return nullptr;
    return std::make_shared<TessarayEncodeMgrImpl>(channelIndex, params, handler, encoderIndex, encoderName,
                                                   std::move(allocators), std::move(*chain));
}

TessarayResult TessarayEncodeMgrImpl::open(const RecordParams& params)
{
    if (m_open.load())
        TSY_LOG("%sopen called while already open", m_logPrefix.c_str());
    waitClosed();
    m_params = params;
    const std::string threadName = "EncMgr[" + std::to_string(m_channel) + ":" + std::to_string(m_encoderIndex) +
                                   " " + codecToShortString(m_params.encoderParams.codec) + "]";
    m_started.reset();
    m_done = false;
    m_closing = false;
    {
        std::lock_guard hold(m_writerLock);
        m_masterFileName.clear();
    }
    m_thread = startNamedThread(threadName.c_str(), &TessarayEncodeMgrImpl::threadEntry, this, nullptr);
    if (!m_thread) {
        TSY_LOG("%scannot start the encode thread", m_logPrefix.c_str());
        return TSY_E_FAIL;
    }
    if (!loggedWait(m_who.c_str(), "the encode thread to start", m_started, kStartWaitSlices)) {
        // It ends as soon as it runs; freeing the manager waits for that.
        close(false);
        return TSY_E_FAIL;
    }
    return TSY_OK;
}

void TessarayEncodeMgrImpl::close(bool flushDrive)
{
    if (!m_thread)
        return;
    m_flushDrive = flushDrive;
    m_events[kStop].set();
}

void TessarayEncodeMgrImpl::waitClosed()
{
    // The thread runs on this object and hands the last frames to the files: it is waited for.
    loggedJoin(m_who.c_str(), "the encode thread to end", m_thread);
}

uint32_t TessarayEncodeMgrImpl::threadEntry(void* self)
{
    static_cast<TessarayEncodeMgrImpl*>(self)->run();
    return 0;
}

void TessarayEncodeMgrImpl::run()
{
    {
        std::lock_guard hold(m_queueLock);
        m_open = true;
    }
    m_started.set();

    if (!createWriter()) {
        TSY_LOG("%sThread exiting...", m_logPrefix.c_str());
        {
            std::lock_guard hold(m_queueLock);
            m_open = false;
        }
        dropQueued();
        m_handler->encodeMgrClosed(m_encoderIndex, this);
        return;
    }

    forEachWorker([this](Processor& worker) { worker.takeOpened(m_params); });
    m_waitList.clear();
    for (TessarayEvent& event : m_events)
        m_waitList.push_back(&event);
    m_waitOwners.assign(kFixedEvents, nullptr);
    for (ProcessorMgr* stage = m_chain.get(); stage; stage = stage->next().get()) {
        for (TessarayEvent* handle : stage->workerHandles()) {
            m_waitList.push_back(handle);
            m_waitOwners.push_back(stage);
        }
    }

    while (!m_done.load()) {
        const TessarayResult signalled = waitForAnyEvent(m_waitList, TSY_INFINITE);
        if (signalled < 0) {
            TSY_LOG("%sWaitForMultipleObjects failed, error = %ld", m_logPrefix.c_str(), long(signalled));
            continue;
        }
        handleEvent(size_t(signalled));
        // Later events are looked at too, so the workers of late stages never starve.
        for (size_t later = size_t(signalled) + 1; later < m_waitList.size(); ++later) {
            if (m_waitList[later]->wait(0) == TSY_OK)
                handleEvent(later);
        }
    }
    // A seek asked for just before the stop may not have been looked at yet; it still sets
    // the take's length.
    if (m_events[kSeek].wait(0) == TSY_OK)
        handleEvent(kSeek);

    m_waitList.clear();
    m_waitOwners.clear();
    drainChain();
    forEachWorker([](Processor& worker) { worker.takeClosed(); });
    TSY_LOG("%sdestroying writer...", m_logPrefix.c_str());
    {
        std::shared_ptr<TessarayWriteMgr> writer;
        {
            std::lock_guard hold(m_writerLock);
            writer = std::move(m_writer);
        }
        writer->close(m_flushDrive.load());
    }
    {
        std::lock_guard hold(m_queueLock);
        m_open = false;
    }
    dropQueued();
    m_handler->encodeMgrClosed(m_encoderIndex, this);
    TSY_LOG("%sexiting thread...", m_logPrefix.c_str());
}

bool TessarayEncodeMgrImpl::createWriter()
{
    RecordParams params = m_params;
    TessarayEncoderParams& encoder = params.encoderParams;
    if (encoder.codec == TsyCodec::ProResSD) {
        const TessarayResolution_t raster = proResSdResolution(encoder.frameRate);
        if (raster < 0) {
            TSY_LOG("%sFailed to create writer", m_logPrefix.c_str());
            return false;
        }
        encoder.resolution = raster;
        encoder.scaleMode = 0;
    }
    encoder.numAudioChannels = int32_t(encoder.audioRouting.size());
    auto writer = std::make_shared<TessarayWriteMgrImpl>(m_handler, m_channel, m_encoderIndex, params);
    if (writer->open() < 0) {
        TSY_LOG("%sFailed to open writer", m_logPrefix.c_str());
        writer->close(m_flushDrive.load());
        return false;
    }
    std::lock_guard hold(m_writerLock);
    if (!m_masterFileName.empty())
        writer->setMasterFileName(m_masterFileName);
    m_writer = std::move(writer);
    return true;
}

void TessarayEncodeMgrImpl::handleEvent(size_t index)
{
    switch (index) {
    case kSeek: {
        TessarayTimecode timecode;
        {
            std::lock_guard hold(m_seekLock);
            timecode = m_seekTimecode;
        }
        m_writer->seek(timecode);
        break;
    }
    case kFrames:
        feedChain();
        break;
    case kPause:
        pauseChain();
        break;
    case kStopPrimary:
        m_writer->closePrimary();
        break;
    case kStopSecondary:
        m_writer->closeSecondary();
        break;
    case kStop:
        TSY_LOG("%sthread exit event received", m_logPrefix.c_str());
        {
            std::lock_guard hold(m_queueLock);
            m_closing = true;
        }
        // Frames already queued still go through; the thread ends when the chain is empty.
        feedChain();
        if (chainIdle())
            m_done = true;
        break;
    default:
        workerFinished(m_waitList[index]);
        break;
    }
}

void TessarayEncodeMgrImpl::feedChain()
{
    std::unique_lock hold(m_queueLock);
    while (!m_queue.empty()) {
        std::shared_ptr<EncodeFrame> frame = std::move(m_queue.front());
        m_queue.pop_front();
        hold.unlock();
        if (m_chain) {
            m_chain->push(std::move(frame));
        } else {
            --m_inside;
            m_handler->frameEncodeDropped(m_encoderIndex, uint32_t(frame->frame->frameId()));
        }
        hold.lock();
    }
}

void TessarayEncodeMgrImpl::pauseChain()
{
    const TessarayCodec codec = m_params.encoderParams.codec;
    const bool longGop = codec == TsyCodec::XDCAM || codec == TsyCodec::H264Cpu || codec == TsyCodec::H264Gpu;
    for (ProcessorMgr* stage = m_chain.get(); stage; stage = stage->next().get()) {
        if (longGop && !stage->isIdle()) {
            // The long-GOP encoder must have every picture before it is reset.
            for (const std::shared_ptr<Processor>& worker : stage->workers()) {
                if (stage->isBusy(worker.get())) {
                    // The worker codes with the encoder the reset would change: never given up.
                    loggedWait(m_who.c_str(), "a long-GOP encoder's picture before the pause", worker->event());
                    stage->complete(&worker->event());
                }
            }
        }
        stage->pause();
    }
    // A long-GOP encoder gave back every picture it held: they leave now, not with the next frame.
    deliverFinished();
}

void TessarayEncodeMgrImpl::workerFinished(TessarayEvent* handle)
{
    const size_t index = size_t(std::find(m_waitList.begin(), m_waitList.end(), handle) - m_waitList.begin());
    ProcessorMgr* stage = m_waitOwners[index];
    stage->complete(handle);
    deliverFinished();
    if (m_closing.load() && chainIdle())
        m_done = true;
}

TessarayEncodeMgrImpl::ProcessorMgr* TessarayEncodeMgrImpl::lastStage() const
{
    ProcessorMgr* stage = m_chain.get();
    while (stage && stage->next())
        stage = stage->next().get();
    return stage;
}

void TessarayEncodeMgrImpl::deliverFinished()
{
    // The held count drops before the frames leave, so that the frames waiting are never
    // undercounted.
    countHeld();
    ProcessorMgr* stage = lastStage();
    if (!stage)
        return;
    while (std::shared_ptr<EncodeFrame> frame = stage->popFinished())
        deliverFrame(*frame);
}

void TessarayEncodeMgrImpl::countHeld()
{
    size_t held = 0;
    for (ProcessorMgr* stage = m_chain.get(); stage; stage = stage->next().get())
        held += stage->heldFrames();
    m_held = held;
}

bool TessarayEncodeMgrImpl::chainIdle() const
{
    for (ProcessorMgr* stage = m_chain.get(); stage; stage = stage->next().get()) {
        if (!stage->isIdle())
            return false;
    }
    return true;
}

void TessarayEncodeMgrImpl::forEachWorker(const std::function<void(Processor&)>& visit)
{
    for (ProcessorMgr* stage = m_chain.get(); stage; stage = stage->next().get()) {
        for (const std::shared_ptr<Processor>& worker : stage->workers())
            visit(*worker);
    }
}

void TessarayEncodeMgrImpl::drainChain()
{
    if (ProcessorMgr* stage = lastStage())
        stage->drainAll();
    deliverFinished();
}

void TessarayEncodeMgrImpl::deliverFrame(const EncodeFrame& frame)
{
    --m_inside;
    const auto id = uint32_t(frame.frame->frameId());
    switch (frame.resultCode) {
    case EncodeFrame::kEncoded: {
        // The frame counts as waiting for the writer before it stops counting as waiting for the
        // encoder, and before the writer has it: its write may end, and be reported, before
        // writeFrame returns. Counted nowhere for a moment, it would let a caller believe that
        // every frame is in the file.
        m_handler->frameQueuedForWrite(m_encoderIndex, id);
        m_handler->frameEncoded(m_encoderIndex, id);
        TessarayResult queued = m_writer->writeFrame(frame.frame);
        while (frame.flushed && queued == TSY_E_QUEUE_FULL) {
            std::this_thread::sleep_for(kWriteRoomPoll);
            queued = m_writer->writeFrame(frame.frame);
        }
        if (queued == TSY_OK)
            break;
        if (queued == TSY_E_QUEUE_FULL)
            m_handler->frameWriteDropped(m_encoderIndex, id);
        else
            m_handler->writeRequestFailed(m_encoderIndex, id);
        break;
    }
    case EncodeFrame::kFailed:
        m_handler->encodeFailed(m_encoderIndex, id);
        break;
    default:
        // No encoder made the frame: it ends here, and the capture side hears of it.
        m_handler->frameEncodeDropped(m_encoderIndex, id);
        break;
    }
}

void TessarayEncodeMgrImpl::dropQueued()
{
    std::deque<std::shared_ptr<EncodeFrame>> left;
    {
        std::lock_guard hold(m_queueLock);
        left.swap(m_queue);
    }
    for (const std::shared_ptr<EncodeFrame>& frame : left) {
        --m_inside;
        m_handler->frameEncodeDropped(m_encoderIndex, uint32_t(frame->frame->frameId()));
    }
}

TessarayResult TessarayEncodeMgrImpl::queueFrame(std::shared_ptr<TessarayFrame> frame)
{
    if (!frame)
        return TSY_E_FAIL;
    {
        std::lock_guard hold(m_queueLock);
        if (!m_open.load() || m_done.load() || m_closing.load())
            return TSY_E_FAIL;
        if (queuedFrames() < kQueueLimit) {
            ++m_inside;
            frame->setFrameId(m_frameCounter++);
            m_queue.push_back(std::make_shared<EncodeFrame>(std::move(frame)));
            m_events[kFrames].set();
            return TSY_OK;
        }
    }
    ++m_dropped;
    m_handler->frameEncodeDropped(m_encoderIndex, uint32_t(frame->frameId()));
    return TSY_E_QUEUE_FULL;
}

size_t TessarayEncodeMgrImpl::queuedFrames() const
{
    // In this order: the encode thread lowers the held count before the frames leave, so
    // reading the frames inside first can only overcount the waiting ones.
    const size_t inside = m_inside.load();
    const size_t held = m_held.load();
    return inside > held ? inside - held : 0;
}

TessarayResult TessarayEncodeMgrImpl::stopPrimary()
{
    m_events[kStopPrimary].set();
    return TSY_OK;
}

TessarayResult TessarayEncodeMgrImpl::stopSecondary()
{
    m_events[kStopSecondary].set();
    return TSY_OK;
}

TessarayResult TessarayEncodeMgrImpl::pause()
{
    m_events[kPause].set();
    return TSY_OK;
}

TessarayResult TessarayEncodeMgrImpl::seek(const TessarayTimecode& timecode)
{
    std::lock_guard hold(m_seekLock);
    m_seekTimecode = timecode;
    m_events[kSeek].set();
    return TSY_OK;
}

TessarayResult TessarayEncodeMgrImpl::setMasterFileName(const std::string& name)
{
    std::lock_guard hold(m_writerLock);
    m_masterFileName = name; // for a writer still being made when the master's file is named
    if (m_writer)
        m_writer->setMasterFileName(name);
    return TSY_OK;
}
