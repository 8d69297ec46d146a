#pragma once
// A preset timecode that the interface edits as text "HH:MM:SS:FF" (";" before the frames for
// drop frame). A new value is taken only when its hours, minutes, seconds or frames differ
// from the held ones: a different drop marker alone changes nothing.

#include "utils/TessarayTimecode.h"

#include <QString>

class PresetTimecode {
public:
    QString text() const { return QString::fromStdString(m_value.toString()); }
    const TessarayTimecode& value() const { return m_value; }

    // Text of the wrong length reads as 00:00:00:00 without drop frame. True when taken.
    bool takeText(const QString& text);
    bool take(const TessarayTimecode& value);

private:
    TessarayTimecode m_value;
};
