/*
 * Holds an in and an out point as frame counts, each with a mark that tells whether it was set,
 * and turns them into timecode text on demand. Changes to the points run through storePoint and
 * unmark, which emit only when something differs. With a gang present, the setters and clear calls
 * hand the request over and return, unless ignoreGang makes them write here.
 */
#include "settings/SeekModeSettings.h"

#include "settings/EditPointGang.h"

SeekModeSettings::SeekModeSettings(QObject* parent) : QObject(parent)
{
    resetToTimecode();
}

QString SeekModeSettings::pointText(uint32_t frames) const
{
    // Works on a copy, so the start stays as it is: 10:00:00:00 at base 25 plus 50 frames gives
    // 10:00:02:00. The drop flag is settled before the addition because drop counting skips frame
    // numbers.
    TessarayTimecode point = m_start;
    point.isDropFrame(); // the drop flag only holds at bases 30 and 60
    point.addFrames(frames, point.tcBase);
    return QString::fromStdString(point.toString());
}

void SeekModeSettings::storePoint(uint32_t& point, bool& mark, uint32_t frames,
                                  void (SeekModeSettings::*markChanged)(), void (SeekModeSettings::*changed)())
{
    if (point == frames)
        return;
    // Value and mark are both stored before the first signal, so a slot on either one sees the
    // finished state.
    point = frames;
    if (!mark) {
        mark = true;
        emit(this->*markChanged)();
    }
    emit(this->*changed)();
}

void SeekModeSettings::unmark(bool& mark, void (SeekModeSettings::*markChanged)())
{
    if (!mark)
        return;
    mark = false;
    emit(this->*markChanged)();
}

void SeekModeSettings::setInFrames(uint32_t frames, bool ignoreGang)
{
    if (m_gang && !ignoreGang)
        return m_gang->setInPoint(frames);
    storePoint(m_inFrames, m_inSet, frames, &SeekModeSettings::inSetChanged, &SeekModeSettings::inChanged);
}

void SeekModeSettings::setOutFrames(uint32_t frames, bool ignoreGang)
{
    if (m_gang && !ignoreGang)
        return m_gang->setOutPoint(frames);
    storePoint(m_outFrames, m_outSet, frames, &SeekModeSettings::outSetChanged, &SeekModeSettings::outChanged);
}

void SeekModeSettings::setTcFromFile(bool fromFile, bool ignoreGang)
{
    if (m_gang && !ignoreGang)
        return m_gang->setTcFromFile(fromFile);
    if (m_tcFromFile == fromFile)
        return;
    m_tcFromFile = fromFile;
    emit tcFromFileChanged();
}

void SeekModeSettings::clearIn(bool ignoreGang)
{
    if (m_gang && !ignoreGang)
        return m_gang->clearInPoint();
    // storePoint marks a point it moves, so the mark has to be removed afterwards. With a clip of
    // 100 frames and the point at 40, the point becomes 100 and ends unset; a point set at exactly
    // 100 just loses its mark.
    storePoint(m_inFrames, m_inSet, clipEnd(), &SeekModeSettings::inSetChanged, &SeekModeSettings::inChanged);
    unmark(m_inSet, &SeekModeSettings::inSetChanged);
}

void SeekModeSettings::clearOut(bool ignoreGang)
{
    if (m_gang && !ignoreGang)
        return m_gang->clearOutPoint();
    storePoint(m_outFrames, m_outSet, 0, &SeekModeSettings::outSetChanged, &SeekModeSettings::outChanged);
    unmark(m_outSet, &SeekModeSettings::outSetChanged);
}

void SeekModeSettings::setClipDuration(const TessarayTimecode& duration)
{
    if (duration == m_clipDuration)
        return;
    // Stored first because clipEnd() computes the new in point from it. The out point is left
    // alone.
    m_clipDuration = duration;
    storePoint(m_inFrames, m_inSet, clipEnd(), &SeekModeSettings::inSetChanged, &SeekModeSettings::inChanged);
}

void SeekModeSettings::resetToTimecode()
{
    storePoint(m_inFrames, m_inSet, clipEnd(), &SeekModeSettings::inSetChanged, &SeekModeSettings::inChanged);
    unmark(m_inSet, &SeekModeSettings::inSetChanged);
    storePoint(m_outFrames, m_outSet, 0, &SeekModeSettings::outSetChanged, &SeekModeSettings::outChanged);
    unmark(m_outSet, &SeekModeSettings::outSetChanged);
    m_tcFromFile = true;
}
