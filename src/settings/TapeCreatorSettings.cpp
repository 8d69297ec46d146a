/*
 * Holds the start and end timecodes, audio channel count, file name, progress and error text for
 * creating a tape, and validates the name and duration. Both timecodes are moved to a new base or
 * drop flag together, and the duration is computed from them on request rather than stored.
 * Signals are chained in the constructor so that a change to either timecode also announces the
 * duration.
 */
#include "settings/TapeCreatorSettings.h"

#include "settings/StoreAndNotify.h"

#include <cmath>

namespace {

// The text read into a timecode that keeps its base; a text that is no timecode gives zero.
TessarayTimecode parsedAtBase(const std::string& text, int32_t base)
{
    // A failed parse is replaced as a whole, so nothing it may have left behind reaches the
    // settings.
    TessarayTimecode parsed;
    if (parsed.fromString(text) != TSY_OK)
        parsed = TessarayTimecode();
    return TessarayTimecode(parsed.value(), base);
}

} // namespace

TapeCreatorSettings::TapeCreatorSettings(QObject* parent) : QObject(parent)
{
    // dropFrameChanged leads to endTimecodeChanged and that to durationChanged, so one emit
    // refreshes all the timecode texts.
    connect(this, &TapeCreatorSettings::endTimecodeChanged, this, &TapeCreatorSettings::durationChanged);
    connect(this, &TapeCreatorSettings::dropFrameChanged, this, &TapeCreatorSettings::startTimecodeChanged);
    connect(this, &TapeCreatorSettings::dropFrameChanged, this, &TapeCreatorSettings::endTimecodeChanged);
}

void TapeCreatorSettings::setAudioMode(AudioMode mode)
{
    storeAndNotify(this, m_audioMode, mode, &TapeCreatorSettings::audioModeChanged);
}

void TapeCreatorSettings::setTimecodeText(TessarayTimecode& timecode, const QString& text,
                                          void (TapeCreatorSettings::*changed)())
{
    const std::string wanted = text.toStdString();
    if (wanted == timecode.toString())
        return;
    timecode = parsedAtBase(wanted, timecode.tcBase);
    emit(this->*changed)();
    // For the start timecode this is also what announces the new duration, through the chain set
    // up in the constructor.
    emit dropFrameChanged();
}

void TapeCreatorSettings::setStartTimecode(const QString& text)
{
    setTimecodeText(m_start, text, &TapeCreatorSettings::startTimecodeChanged);
}

void TapeCreatorSettings::setEndTimecode(const QString& text)
{
    setTimecodeText(m_end, text, &TapeCreatorSettings::endTimecodeChanged);
}

void TapeCreatorSettings::setDropFrame(bool dropFrame)
{
    if (dropFrame == m_start.dropFrame)
        return;
    m_start.dropFrame = dropFrame;
    // Called for its effect on the flag, which holds only at bases 30 and 60, and not for its
    // result.
    m_start.isDropFrame();
    m_end.dropFrame = dropFrame;
    m_end.isDropFrame();
    emit dropFrameChanged();
}

void TapeCreatorSettings::setTimebase(int base)
{
    if (base == m_start.tcBase)
        return;
    // Converting through the text keeps the digits and not the frame count: 01:00:00:00 is 90000
    // frames at base 25 and 108000 at base 30 without drop.
    m_start = parsedAtBase(m_start.toString(), base);
    emit startTimecodeChanged();
    m_end = parsedAtBase(m_end.toString(), base);
    emit endTimecodeChanged();
}

TessarayTimecode TapeCreatorSettings::durationTimecode() const
{
    TessarayTimecode duration = m_end;
    // The end frame itself is not counted: 01:00:00:00 to 01:00:10:00 at base 25 gives 250 frames,
    // and equal timecodes give 0, which validate() refuses. The start is counted at the end's base
    // so that both sides use one unit.
    duration.subtractFrames(m_start.toFrames(m_end.tcBase), m_end.tcBase);
    return duration;
}

void TapeCreatorSettings::setError(const QString& error)
{
    storeAndNotify(this, m_error, error, &TapeCreatorSettings::errorChanged);
}

void TapeCreatorSettings::setAudioChannelCount(uint32_t count)
{
    storeAndNotify(this, m_audioChannelCount, count, &TapeCreatorSettings::audioChannelCountChanged);
}

void TapeCreatorSettings::setMinNumAudioChannel(uint32_t minimum)
{
    if (minimum == m_minAudioChannels)
        return;
    m_minAudioChannels = minimum;
    emit minNumAudioChannelChanged();
    // A count of 2 under a new minimum of 4 becomes 4; a count already at or above the minimum
    // stays. The limit is announced before the count.
    if (m_audioChannelCount < minimum)
        setAudioChannelCount(minimum);
}

void TapeCreatorSettings::setMaxNumAudioChannel(uint32_t maximum)
{
    if (maximum == m_maxAudioChannels)
        return;
    m_maxAudioChannels = maximum;
    emit maxNumAudioChannelChanged();
    if (m_audioChannelCount > maximum)
        setAudioChannelCount(maximum);
}

void TapeCreatorSettings::setFileName(const QString& name)
{
    if (name.isEmpty())
        return;
    // A trailing backslash means a folder without a file, so the name is cleared and validate()
    // will refuse it. An empty name never gets here and keeps the earlier one.
    m_fileName = name.endsWith(QLatin1Char('\\')) ? QString() : name;
}

void TapeCreatorSettings::onProgressChanged(double progress)
{
    // NaN equals nothing, not even itself, so without its own test it would pass as a change each
    // time.
    if (std::isnan(progress) || progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

bool TapeCreatorSettings::validate()
{
    // The checks stop at the first failure, so a missing file name is reported before a bad
    // duration.
    if (m_fileName.isEmpty()) {
        setError(QStringLiteral("filename is not selected!"));
        return false;
    }
    const TessarayTimecode duration = durationTimecode();
    if (duration.isIrig() || duration.toFrames() == 0) {
        setError(QStringLiteral("tape duration should be > 0"));
        return false;
    }
    return true;
}
