#include "input/TessaraySignalGeneratorSrc.h"

#include "base/TessarayDbg.h"
#include "base/TessarayThread.h"
#include "buffers/TessarayFrame.h"
#include "input/FramePeriod.h"
#include "input/SignalGeneratorEngine.h"
#include "videoio/TessarayTimecodeDevice.h"

#include <chrono>
#include <utility>

namespace {

// How long stop waits before it says that the delivery thread is slow to end.
constexpr auto kSlowStop = std::chrono::milliseconds(100);

bool canGenerate(const TessarayInputSrcSettings& settings)
{
    int64_t numerator = 0, denominator = 0;
    return settings.width > 0 && settings.height > 0
        && frameRateRatio(settings.frameRate, settings.interlaced, numerator, denominator);
}

} // namespace

TessaraySignalGeneratorSrc::TessaraySignalGeneratorSrc(uint64_t deviceIndex, int32_t inputIndex)
    : TessarayInputSrc(deviceIndex, inputIndex)
{
}

TessaraySignalGeneratorSrc::~TessaraySignalGeneratorSrc()
{
    if (isGenerating() || !m_wrapped) {
        stop();
        close();
    } else {
        m_wrapped->stop();
        m_wrapped->close();
    }
    endThread();
}

void TessaraySignalGeneratorSrc::setInputSrc(std::shared_ptr<TessarayInputSrc> source)
{
    if (isGenerating())
        return;
    if (m_wrapped)
        m_wrapped->disconnect(this);
    m_wrapped = std::move(source);
    if (!m_wrapped)
        return;
    // Emitted on the card's thread, as the card source emits them.
    connect(m_wrapped.get(), &TessarayInputSrc::streamingChanged, this, &TessarayInputSrc::streamingChanged,
            Qt::DirectConnection);
    connect(m_wrapped.get(), &TessarayInputSrc::genlockedChanged, this, &TessarayInputSrc::genlockedChanged,
            Qt::DirectConnection);
}

TessarayInputSrc* TessaraySignalGeneratorSrc::passThrough() const
{
    return isGenerating() ? nullptr : m_wrapped.get();
}

int32_t TessaraySignalGeneratorSrc::open(const TessarayInputSrcSettings& settings, TessarayInputSink* sink)
{
    std::lock_guard operation(m_operationMutex);
    m_settings = settings;
    if (m_opened)
        return TSY_E_INPUT_ALREADY_OPEN; // a running generator keeps its engine and its mode
    m_generating = settings.signalGenerator.enabled;
    if (!m_generating) {
        if (!m_wrapped) {
            TSY_LOG("SignalGenerator[%d]: no card input to pass through to", int(deviceIndex()));
            return TSY_E_INPUT_DEVICE;
        }
        return m_wrapped->open(settings, sink);
    }
    if (!canGenerate(settings)) {
        TSY_LOG("SignalGenerator[%d]: cannot generate resolution %d at frame rate %d", int(deviceIndex()),
                settings.resolution, settings.frameRate);
        return TSY_E_INPUT_SETTINGS;
    }
    m_engine = std::make_unique<SignalGeneratorEngine>(settings);
    m_sink = sink;
    m_opened = true;
    return 0;
}

int32_t TessaraySignalGeneratorSrc::close()
{
    if (TessarayInputSrc* wrapped = passThrough())
        return wrapped->close();
    std::lock_guard operation(m_operationMutex);
    if (!m_opened)
        return TSY_E_INPUT_NOT_OPEN;
    if (endThread())
        emit streamingChanged();
    m_opened = false;
    m_started = false;
    m_sink = nullptr;
    m_engine.reset();
    return 0;
}

int32_t TessaraySignalGeneratorSrc::start()
{
    if (TessarayInputSrc* wrapped = passThrough())
        return wrapped->start();
    std::unique_lock operation(m_operationMutex, std::defer_lock);
    if (!onDeliveryThread())
        operation.lock();
    if (!m_opened)
        return TSY_E_INPUT_NOT_OPEN;
    {
        std::lock_guard lock(m_stateMutex);
        if (m_running)
            return 0; // one delivery thread at a time
        if (m_threadInLoop) {
            // Stopped, but still in the sink's call: the same thread delivers again, unless
            // another caller waits for it to end.
            if (m_waitedFor)
                return TSY_E_FAIL;
            m_running = true;
            ++m_run;
            m_started = true;
            return 0;
        }
    }
    endThread(); // one that has left its loop
    std::lock_guard lock(m_stateMutex); // the thread begins once its id is known
    m_running = true;
    ++m_run;
    m_threadInLoop = true;
    m_started = true;
    m_thread = std::thread([this, rate = m_settings.frameRate, interlaced = m_settings.interlaced] {
        deliver(rate, interlaced);
    });
    m_deliveryThread = m_thread.get_id();
    return 0;
}

int32_t TessaraySignalGeneratorSrc::stop()
{
    if (TessarayInputSrc* wrapped = passThrough())
        return wrapped->stop();
    const bool fromSink = onDeliveryThread();
    std::unique_lock operation(m_operationMutex, std::defer_lock);
    if (!fromSink)
        operation.lock();
    return stopDelivery(fromSink);
}

int32_t TessaraySignalGeneratorSrc::stopDelivery(bool fromSink)
{
    if (!m_opened)
        return TSY_E_INPUT_NOT_OPEN;
    if (!m_started)
        return TSY_E_FAIL;
    if (fromSink) {
        // The thread ends when the sink's call returns; a later operation joins it.
        std::lock_guard lock(m_stateMutex);
        m_running = false;
        m_streaming = false;
    } else {
        endThread();
    }
    emit streamingChanged();
    return 0;
}

bool TessaraySignalGeneratorSrc::onDeliveryThread() const
{
    std::lock_guard lock(m_stateMutex);
    return m_deliveryThread == std::this_thread::get_id();
}

bool TessaraySignalGeneratorSrc::endThread()
{
    bool wasRunning = false;
    {
        std::lock_guard lock(m_stateMutex);
        wasRunning = std::exchange(m_running, false);
        m_streaming = false;
        m_waitedFor = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable() && !onDeliveryThread()) {
        const auto asked = std::chrono::steady_clock::now();
        m_thread.join();
        if (std::chrono::steady_clock::now() - asked > kSlowStop)
            TSY_LOG("SignalGenerator[%d]: the delivery thread took more than %lld ms to end", int(deviceIndex()),
                    static_cast<long long>(kSlowStop.count()));
        std::lock_guard lock(m_stateMutex);
        m_deliveryThread = {};
    }
    std::lock_guard lock(m_stateMutex);
    m_waitedFor = false;
    return wasRunning;
}

void TessaraySignalGeneratorSrc::deliver(TessarayFramerate_t rate, bool interlaced)
{
    SetThreadName("SignalGenerator", 0);
    for (;;) {
        uint64_t run = 0;
        {
            std::lock_guard lock(m_stateMutex);
            if (!m_running) {
                m_threadInLoop = false; // stopped (maybe before it began): stays not streaming
                return;
            }
            run = m_run;
            m_streaming = true;
        }
        emit streamingChanged();
        deliverRun(run, rate, interlaced);
    }
}

void TessaraySignalGeneratorSrc::deliverRun(uint64_t run, TessarayFramerate_t rate, bool interlaced)
{
    // Frame k is due k exact frame periods after the first: slow frames shorten the next
    // wait, and nothing accumulates.
    const auto first = m_clock->now();
    for (uint64_t k = 0;; ++k) {
        {
            std::unique_lock lock(m_stateMutex);
            const auto due = first + frameStartOffset(rate, interlaced, k);
            if (m_clock->waitUntil(lock, m_wake, due, [&] { return !m_running || m_run != run; }))
                return;
        }
        // Read for every frame, so a device attached while running is used from the next frame.
        const auto ltc = TessarayInputSrc::timecodeDevice();
        const auto channelTc = TessarayInputSrc::channelTimecodeDevice();
        if (auto frame = m_engine->buildFrame(ltc.get(), channelTc.get()); frame && m_sink)
            m_sink->receive(std::move(frame));
    }
}

bool TessaraySignalGeneratorSrc::isStreaming() const
{
    const TessarayInputSrc* wrapped = passThrough();
    return wrapped ? wrapped->isStreaming() : m_streaming.load();
}

bool TessaraySignalGeneratorSrc::isStarted() const
{
    const TessarayInputSrc* wrapped = passThrough();
    return wrapped ? wrapped->isStarted() : m_started.load();
}

bool TessaraySignalGeneratorSrc::isOpen() const
{
    const TessarayInputSrc* wrapped = passThrough();
    return wrapped ? wrapped->isOpen() : m_opened.load();
}

bool TessaraySignalGeneratorSrc::hasAudio() const
{
    const TessarayInputSrc* wrapped = passThrough();
    return wrapped ? wrapped->hasAudio() : isGenerating();
}

bool TessaraySignalGeneratorSrc::isGenlocked() const
{
    const TessarayInputSrc* wrapped = passThrough();
    return wrapped && wrapped->isGenlocked();
}

bool TessaraySignalGeneratorSrc::isDropFrame() const
{
    const TessarayInputSrc* wrapped = passThrough();
    return wrapped ? wrapped->isDropFrame() : m_settings.signalGenerator.dropFrame;
}

bool TessaraySignalGeneratorSrc::isStereo3D() const
{
    const TessarayInputSrc* wrapped = passThrough();
    return wrapped && wrapped->isStereo3D();
}

int64_t TessaraySignalGeneratorSrc::hardwareClock() const
{
    const TessarayInputSrc* wrapped = passThrough();
    return wrapped ? wrapped->hardwareClock() : 0;
}

const TessarayInputSrcSettings* TessaraySignalGeneratorSrc::settings() const
{
    const TessarayInputSrc* wrapped = passThrough();
    return wrapped ? wrapped->settings() : &m_settings;
}

bool TessaraySignalGeneratorSrc::getDetectedFormat(DetectedFormat& format) const
{
    const TessarayInputSrc* wrapped = passThrough();
    return wrapped ? wrapped->getDetectedFormat(format) : TessarayInputSrc::getDetectedFormat(format);
}

void TessaraySignalGeneratorSrc::setTimecodeDevice(std::shared_ptr<TessarayTimecodeDevice> device)
{
    if (TessarayInputSrc* wrapped = passThrough()) {
        wrapped->setTimecodeDevice(std::move(device));
        return;
    }
    TessarayInputSrc::setTimecodeDevice(std::move(device));
}

std::shared_ptr<TessarayTimecodeDevice> TessaraySignalGeneratorSrc::timecodeDevice() const
{
    if (const TessarayInputSrc* wrapped = passThrough())
        return wrapped->timecodeDevice();
    return TessarayInputSrc::timecodeDevice();
}

void TessaraySignalGeneratorSrc::setChannelTimecodeDevice(std::shared_ptr<TessarayTimecodeDevice> device)
{
    if (TessarayInputSrc* wrapped = passThrough()) {
        wrapped->setChannelTimecodeDevice(std::move(device));
        return;
    }
    TessarayInputSrc::setChannelTimecodeDevice(std::move(device));
}

std::shared_ptr<TessarayTimecodeDevice> TessaraySignalGeneratorSrc::channelTimecodeDevice() const
{
    if (const TessarayInputSrc* wrapped = passThrough())
        return wrapped->channelTimecodeDevice();
    return TessarayInputSrc::channelTimecodeDevice();
}

bool TessaraySignalGeneratorSrc::supportsSignalDetection() const
{
    const TessarayInputSrc* wrapped = passThrough();
    return wrapped && wrapped->supportsSignalDetection();
}

void TessaraySignalGeneratorSrc::reservedHook()
{
    if (TessarayInputSrc* wrapped = passThrough())
        wrapped->reservedHook();
}

int32_t TessaraySignalGeneratorSrc::sourceCode() const
{
    const TessarayInputSrc* wrapped = passThrough();
    return wrapped ? wrapped->sourceCode() : isGenerating() ? 4 : 0;
}

void TessaraySignalGeneratorSrc::setRoutable(bool routable)
{
    if (TessarayInputSrc* wrapped = passThrough())
        wrapped->setRoutable(routable);
    else
        TessarayInputSrc::setRoutable(routable);
}
