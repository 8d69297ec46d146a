/*
 * takeText parses into a fresh timecode and passes it to take, which alone writes the held value
 * and reports whether the time moved.
 */
#include "settings/PresetTimecode.h"

bool PresetTimecode::takeText(const QString& text)
{
    TessarayTimecode parsed;
    parsed.fromString(text.toStdString()); // a refused text leaves 00:00:00:00
    return take(parsed);
}

bool PresetTimecode::take(const TessarayTimecode& value)
{
    if (value.hours == m_value.hours && value.minutes == m_value.minutes && value.seconds == m_value.seconds &&
        value.frames == m_value.frames)
        return false;
    // The whole value is copied, so the drop marker comes along once the time differs.
    m_value = value;
    return true;
}
