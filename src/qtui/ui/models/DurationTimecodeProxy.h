#pragma once
// The timecode fields of the time-code entry, keyboards and playlist settings: one timecode
// value at a base, read as a frame count, as two-digit fields and as text, set from a count or
// a text, plus in, out and duration arithmetic on timecode texts. At bases 50 and 60 the texts
// carry halved frame numbers; the drop flag holds only at bases 30 and 60.

#include "utils/TessarayTimecode.h"

#include <QObject>
#include <QString>

struct QmlModule;

class DurationTimecodeProxy : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint duration READ duration WRITE setDuration NOTIFY changed)
    Q_PROPERTY(bool drop READ drop WRITE setDrop NOTIFY changed)
    Q_PROPERTY(int maxFrames READ maxFrames NOTIFY changed)
    // A new base keeps the frame count and signals timebaseChanged only: readers of the fields
    // refresh on it themselves.
    Q_PROPERTY(uint timebase READ timebase WRITE setTimebase NOTIFY timebaseChanged)
    Q_PROPERTY(QString hour READ hour NOTIFY changed)
    Q_PROPERTY(QString minute READ minute NOTIFY changed)
    Q_PROPERTY(QString second READ second NOTIFY changed)
    Q_PROPERTY(QString frame READ frame NOTIFY changed)
    Q_PROPERTY(QString full READ full NOTIFY changed)

public:
    explicit DurationTimecodeProxy(QObject* parent = nullptr);

    uint duration() const { return m_timecode.toFrames(base()); }
    void setDuration(uint count);
    bool drop() const { return m_timecode.dropFrame; }
    void setDrop(bool drop);
    int maxFrames() const { return base() - 1; }
    uint timebase() const { return m_timebase; }
    void setTimebase(uint base);
    QString hour() const;
    QString minute() const;
    QString second() const;
    QString frame() const;
    QString full() const;

    static void registerQmlType(const QmlModule& module);

public slots:
    // "HH:MM:SS:FF", ";" before the frames for drop frame; a text of another length than 11 or
    // 12 characters reads as 00:00:00:00.
    void updateFromString(const QString& string);
    // `out` less `duration`, and `in` plus `duration`, wrapping at midnight; the texts are taken
    // as they stand (frames not halved, each with its own drop flag). The value is not changed.
    QString calculateIn(const QString& out, const QString& duration) const;
    QString calculateOut(const QString& in, const QString& duration) const;
    // The frames from `in` up to the exclusive `out`; 0 when `out` is not after `in`.
    uint calculateDuration(const QString& in, const QString& out) const;

signals:
    void changed();
    void timebaseChanged();

private:
    int32_t base() const { return int32_t(m_timebase); }
    // The value of `count` frames at the proxy's base, normalized.
    void rebuild(uint32_t count, bool drop);
    TessarayTimecode parsed(const QString& text) const;

    uint m_timebase = 30;
    TessarayTimecode m_timecode;
};
