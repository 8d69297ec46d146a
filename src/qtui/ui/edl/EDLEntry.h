#pragma once
// One segment of the edited list as QML reads it. Its properties carry no change signal: the
// model announces a changed entry with dataChanged for its row, and views read it again. An
// entry has no Qt parent; the model's rows and save snapshots share it, and the last of them
// destroys it. GUI thread only.

#include "utils/EditList.h"

#include <QObject>
#include <QString>

struct QmlModule;

class EDLEntry : public QObject {
    Q_OBJECT
    // The timecodes as "HH:MM:SS:FF" (";" before the frames for drop frame).
    Q_PROPERTY(QString in READ in CONSTANT)
    Q_PROPERTY(QString out READ out CONSTANT)
    // Column 0 and column 1; empty when the segment has no such column.
    Q_PROPERTY(QString filename READ filename CONSTANT)
    Q_PROPERTY(QString proxyFilename READ proxyFilename CONSTANT)

public:
    explicit EDLEntry(const TessarayEDLSegment& segment);

    QString in() const;
    QString out() const;
    QString filename() const;
    QString proxyFilename() const;

    const TessarayEDLSegment& segment() const { return m_segment; }
    void setSegment(const TessarayEDLSegment& segment) { m_segment = segment; }
    // Both drop flags become `drop` when either differs; the numbers stay.
    void setDrop(bool drop);
    // Frame numbers above base-1 become base-1 (compared unsigned, so base 0 changes nothing).
    void clampFrames(uint32_t base);

    static void registerQmlType(const QmlModule& module);

private:
    TessarayEDLSegment m_segment;
};
