/*
 * Runs a channel's input source for viewing and turns what it delivers into two texts, format and
 * timecode. load() opens the source with m_watch as receiver, and a timer then polls that watch
 * and signals when the text differs. unload() undoes this in reverse order, and m_running keeps
 * the two paired, so repeated calls do nothing.
 */
#include "qtui/ui/ChannelInputPreview.h"

#include "base/TessarayDbg.h"
#include "utils/MediaCodeTexts.h"
#include "videoio/TessarayInputSrc.h"

namespace {

const QString kNoTimecode = QStringLiteral("--:--:--:--");
// Often enough for the timecode to run smoothly at every frame rate the strip can show.
constexpr int kTimecodeRefreshMs = 20;

} // namespace

ChannelInputPreview::ChannelInputPreview(TessarayInputSrc* source, int channel, QObject* parent)
    : QObject(parent)
    , m_source(source)
    , m_channel(channel)
    , m_timecode(kNoTimecode)
{
    m_timecodeTimer.setInterval(kTimecodeRefreshMs);
    connect(&m_timecodeTimer, &QTimer::timeout, this, &ChannelInputPreview::showTimecode);
}

// The source outlives this object and would otherwise keep delivering into the destroyed m_watch.
ChannelInputPreview::~ChannelInputPreview() { unload(); }

void ChannelInputPreview::load(const QString&, const QString&)
{
    if (m_running)
        return;
    // A copy, so that switching on the generator here does not edit the source's own settings
    // object.
    TessarayInputSrcSettings settings = *m_source->settings();
    settings.signalGenerator.enabled = true;
    settings.signalGenerator.picture = 1; // colour bars
    // Must come before open(), or the timecode of an earlier run could be shown as the new one.
    m_watch.reset();
    int32_t result = m_source->open(settings, &m_watch);
    if (result == 0) {
        result = m_source->start();
        // The open succeeded, so it has to be undone here: m_running is still false and unload()
        // would skip it.
        if (result != 0)
            m_source->close();
    }
    if (result != 0) {
        TSY_LOG("[Ch%d] ChannelInputPreview::load: the input did not start (0x%08x)\n", m_channel, uint32_t(result));
        return;
    }
    // Set before the signal, so that a slot asking isLoaded() already gets true.
    m_running = true;
    emit started();
    // Read again from the source once it runs, so the text describes the settings it reports now
    // rather than the copy passed in.
    const TessarayInputSrcSettings& running = *m_source->settings();
    setInputFormat(QString::fromStdString(resolutionToString(running.resolution) + " " +
                                          frameRateToScanString(running.resolution, running.frameRate)));
    m_timecodeTimer.start();
}

void ChannelInputPreview::unload()
{
    if (!m_running)
        return;
    // Polling ends first, then delivery, then the source is closed. Clearing m_running last lets
    // the format text go empty for an unloaded input.
    m_timecodeTimer.stop();
    m_source->stop();
    m_source->close();
    m_running = false;
    setInputFormat(QString());
}

void ChannelInputPreview::showTimecode()
{
    const std::optional<TessarayTimecode> latest = m_watch.latestTimecode();
    const QString text = latest ? QString::fromStdString(latest->toString()) : kNoTimecode;
    // The timer fires more often than frames arrive at common rates, so many ticks find the same
    // text and must not signal.
    if (text == m_timecode)
        return;
    m_timecode = text;
    emit timecodeChanged();
}

void ChannelInputPreview::setInputFormat(const QString& format)
{
    if (format == m_inputFormat)
        return;
    m_inputFormat = format;
    emit inputFormatChanged();
}
