#include "qtui/ui/ChannelUIManager.h"

#include "base/TessarayDbg.h"
#include "qtui/ui/ChannelLogger.h"
#include "qtui/ui/UIManager.h"
#include "utils/MediaCodeTexts.h"

#include <QtGlobal>

namespace {

const QString kNoTimecode = QStringLiteral("--:--:--:--");
// Often enough for the timecode to run smoothly at every frame rate the strip can show.
constexpr int kTimecodeRefreshMs = 20;

} // namespace

ChannelUIManager::ChannelUIManager()
{
    qFatal("This constructor is provided only for qmlRegisterType and should not be used");
}

ChannelUIManager::ChannelUIManager(Type type, TessarayInputSrc* inputSrc, TessarayOutputStreamer* outputStreamer,
                                   TessarayOutputStreamer*, TessarayDriveMgr*, TessarayDriveDB*, uint64_t number,
                                   UIManager* parent)
    : QObject(parent)
    , m_type(type)
    , m_number(number)
    , m_inputSrc(inputSrc)
    , m_outputStreamer(outputStreamer)
    , m_logger(new ChannelLogger(this))
    , m_timecode(kNoTimecode)
{
    m_timecodeTimer.setInterval(kTimecodeRefreshMs);
    connect(&m_timecodeTimer, &QTimer::timeout, this, &ChannelUIManager::showTimecode);
}

ChannelUIManager::~ChannelUIManager() { stopInput(); }

ChannelUIManager::Type ChannelUIManager::type() const
{
    return m_inputSrc && m_inputSrc->isStereo3D() ? Stereo : m_type;
}

void ChannelUIManager::setPopupNotifier(PopupNotifier* notifier)
{
    if (notifier == m_popupNotifier)
        return;
    m_popupNotifier = notifier;
    emit popupNotifierChanged();
}

LogEntryModel* ChannelUIManager::loggerModel() const { return m_logger->model(); }

void ChannelUIManager::start()
{
    if (m_inputSrc)
        startInput();
    setState(m_inputSrc ? CaptureState : PlaybackState);
}

void ChannelUIManager::stop()
{
    stopInput();
    setState(InvalidState);
}

void ChannelUIManager::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

void ChannelUIManager::startInput()
{
    if (m_inputRunning)
        return;
    TessarayInputSrcSettings settings = *m_inputSrc->settings();
    settings.signalGenerator.enabled = true;
    settings.signalGenerator.picture = 1; // colour bars
    m_watch.reset();
    const Type typeBefore = type();
    int32_t result = m_inputSrc->open(settings, &m_watch);
    if (result == 0) {
        result = m_inputSrc->start();
        if (result != 0)
            m_inputSrc->close();
    }
    if (result != 0) {
        TSY_LOG("[Ch%d] ChannelUIManager::start: the input did not start (0x%08x)\n", number(), uint32_t(result));
        return;
    }
    m_inputRunning = true;
    if (type() != typeBefore)
        emit typeChanged();
    const TessarayInputSrcSettings& running = *m_inputSrc->settings();
    setInputFormat(QString::fromStdString(resolutionToString(running.resolution) + " " +
                                          frameRateToScanString(running.resolution, running.frameRate)));
    m_timecodeTimer.start();
}

void ChannelUIManager::stopInput()
{
    if (!m_inputRunning)
        return;
    m_timecodeTimer.stop();
    m_inputSrc->stop();
    m_inputSrc->close();
    m_inputRunning = false;
    setInputFormat(QString());
}

void ChannelUIManager::showTimecode()
{
    const std::optional<TessarayTimecode> latest = m_watch.latestTimecode();
    const QString text = latest ? QString::fromStdString(latest->toString()) : kNoTimecode;
    if (text == m_timecode)
        return;
    m_timecode = text;
    emit timecodeChanged();
}

void ChannelUIManager::setInputFormat(const QString& format)
{
    if (format == m_inputFormat)
        return;
    m_inputFormat = format;
    emit inputFormatChanged();
}
