/*
 * Turns a segment's timecodes and columns into text on each read, keeping no copy of the text, so
 * that a replaced segment shows as soon as a view asks again.
 */
#include "qtui/ui/edl/EDLEntry.h"

#include "qtui/ui/QmlModule.h"

#include <QQmlEngine>

#include <algorithm>

EDLEntry::EDLEntry(const TessarayEDLSegment& segment) : m_segment(segment)
{
    // Its holders own it: QML only borrows it from the model, and must never destroy it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

QString EDLEntry::in() const { return QString::fromStdString(editListTimecodeText(m_segment.in)); }

QString EDLEntry::out() const { return QString::fromStdString(editListTimecodeText(m_segment.out)); }

QString EDLEntry::filename() const { return QString::fromStdString(m_segment.column(0)); }

QString EDLEntry::proxyFilename() const { return QString::fromStdString(m_segment.column(1)); }

void EDLEntry::setDrop(bool drop)
{
    if (m_segment.in.dropFrame != drop || m_segment.out.dropFrame != drop)
        m_segment.in.dropFrame = m_segment.out.dropFrame = drop;
}

void EDLEntry::clampFrames(uint32_t base)
{
    // Works on both ends: at base 25 the highest frame is 24, so 29 becomes 24 and 10 stays. A
    // negative frame is huge when read unsigned and becomes 24 as well.
    const uint32_t last = base - 1;
    for (TessarayTimecodeValue* value : {&m_segment.in, &m_segment.out})
        value->frames = static_cast<int32_t>(std::min(static_cast<uint32_t>(value->frames), last));
}

void EDLEntry::registerQmlType(const QmlModule& module) { module.uncreatable<EDLEntry>("EDLEntry"); }
