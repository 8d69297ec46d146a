/*
 * Turns a timecode source into two texts for a button, a translated caption and the current
 * timecode. The caption depends on the source and the external LTC channel, the timecode on the
 * source and the attached capture manager. The setters ignore an unchanged value and otherwise
 * emit a change signal, which the constructor relays to valueChanged, so a binding to the value is
 * refreshed by a new source, a new manager or a new timecode.
 */
#include "qtui/ProxyTimecodeSource.h"

#include "qtui/ProxyValue.h"
#include "qtui/ui/QmlModule.h"

namespace {

// The regenerated timecode has a caption but no source of its own in the frame.
constexpr int kRegenerated = 12;

// The context string has to equal the class name, because title() passes these texts to tr(),
// which searches the class's own context.
constexpr ProxyCaption kSources[] = {
    {TimecodeSourceSdi, QT_TRANSLATE_NOOP("ProxyTimecodeSource", "SDI")},
    {TimecodeSourceExtLtc, QT_TRANSLATE_NOOP("ProxyTimecodeSource", "Ext LTC")},
    {TimecodeSourceAdrienne, QT_TRANSLATE_NOOP("ProxyTimecodeSource", "master clock")},
    {TimecodeSourceTriggerTimer, QT_TRANSLATE_NOOP("ProxyTimecodeSource", "trigger timer")},
    {TimecodeSourceRs422, QT_TRANSLATE_NOOP("ProxyTimecodeSource", "RS-422")},
    {TimecodeSourceGen, QT_TRANSLATE_NOOP("ProxyTimecodeSource", "gen")},
    {TimecodeSourcePlayback, QT_TRANSLATE_NOOP("ProxyTimecodeSource", "playback")},
    {TimecodeSourcePlaylist, QT_TRANSLATE_NOOP("ProxyTimecodeSource", "playlist")},
    {TimecodeSourceIrigSystime, QT_TRANSLATE_NOOP("ProxyTimecodeSource", "IRIG systime")},
    {TimecodeSourceIrigVanc, QT_TRANSLATE_NOOP("ProxyTimecodeSource", "IRIG vanc")},
    {TimecodeSourceIrigClip, QT_TRANSLATE_NOOP("ProxyTimecodeSource", "IRIG clip")},
    {kRegenerated, QT_TRANSLATE_NOOP("ProxyTimecodeSource", "regen")},
};

} // namespace

ProxyTimecodeSource::ProxyTimecodeSource(QObject* parent) : QObject(parent)
{
    connect(this, &ProxyTimecodeSource::sourceChanged, this, &ProxyTimecodeSource::valueChanged);
    connect(this, &ProxyTimecodeSource::captureChanged, this, &ProxyTimecodeSource::valueChanged);
}

void ProxyTimecodeSource::setSource(TimecodeSource source)
{
    if (storeChanged(m_source, source))
        emit sourceChanged();
}

void ProxyTimecodeSource::setExtLTCChannelNumber(int channel)
{
    // The channel is part of the caption, and title is announced by sourceChanged, so that signal
    // is reused here.
    if (storeChanged(m_extLTCChannelNumber, channel))
        emit sourceChanged();
}

QString ProxyTimecodeSource::title() const
{
    // With channel -1 the external LTC falls through to its plain table caption, "Ext LTC".
    if (m_source == TimecodeSourceExtLtc && m_extLTCChannelNumber != -1) {
        // The LTC is read from a channel pair: channels 0 and 1 both name "V 1/2".
        const int first = m_extLTCChannelNumber | 1;
        // Setting the lowest bit gives the odd number of the pair: channels 2 and 3 both give 3,
        // hence "V 3/4 LTC".
        return tr("V %1/%2 LTC").arg(first).arg(first + 1);
    }
    const char* text = captionOf(kSources, m_source);
    return text ? tr(text) : QString();
}

QString ProxyTimecodeSource::value() const { return m_capture ? m_capture->timecodeText(m_source) : QString(); }

void ProxyTimecodeSource::setCapture(CaptureManager* capture)
{
    if (capture == m_capture)
        return;
    // Without this the previous manager would keep firing valueChanged here after it was replaced.
    if (m_capture)
        disconnect(m_capture, nullptr, this, nullptr);
    m_capture = capture;
    if (capture)
        connect(capture, &CaptureManager::currentTimecodeChanged, this, &ProxyTimecodeSource::valueChanged);
    emit captureChanged();
}

void ProxyTimecodeSource::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyTimecodeSource>("ProxyTimecodeSource");
}
