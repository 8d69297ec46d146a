#pragma once
// The in and out points of one channel for seek recording, which continues an existing clip
// from a chosen point (by default its end). Points are frame offsets from the clip's first
// frame, shown as timecode text from the clip's start timecode. In a record gang, writes of
// the points and of the timecode switch go to the gang. Never saved.

#include "utils/TessarayTimecode.h"

#include <QObject>
#include <QString>

#include <cstdint>

class EditPointGang;

class SeekModeSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString in READ in NOTIFY inChanged)
    Q_PROPERTY(QString out READ out NOTIFY outChanged)
    Q_PROPERTY(uint inFrames READ inFrames WRITE setInFrames NOTIFY inChanged)
    Q_PROPERTY(uint outFrames READ outFrames WRITE setOutFrames NOTIFY outChanged)
    Q_PROPERTY(bool inSet READ inSet NOTIFY inSetChanged)
    Q_PROPERTY(bool outSet READ outSet NOTIFY outSetChanged)
    Q_PROPERTY(bool tcFromFile READ tcFromFile WRITE setTcFromFile NOTIFY tcFromFileChanged)

public:
    explicit SeekModeSettings(QObject* parent = nullptr);

    QString in() const { return pointText(m_inFrames); }
    QString out() const { return pointText(m_outFrames); }
    uint32_t inFrames() const { return m_inFrames; }
    uint32_t outFrames() const { return m_outFrames; }
    bool inSet() const { return m_inSet; }
    bool outSet() const { return m_outSet; }
    bool tcFromFile() const { return m_tcFromFile; }

    // An equal value changes nothing, set or not; another one is stored and marked set.
    void setInFrames(uint32_t frames, bool ignoreGang = false);
    void setOutFrames(uint32_t frames, bool ignoreGang = false);
    void setTcFromFile(bool fromFile, bool ignoreGang = false);

    void setStartTimecode(const TessarayTimecode& start) { m_start = start; }
    const TessarayTimecode& startTimecode() const { return m_start; }
    // A new clip length moves the in point to the clip's end and marks it set.
    void setClipDuration(const TessarayTimecode& duration);
    // In point at the clip's end, both points unset, timecode from the file; the gang is not asked.
    void resetToTimecode();
    void setGang(EditPointGang* gang) { m_gang = gang; }

public slots:
    // The in point goes back to the clip's end, the out point to 0; both lose their mark.
    void clearIn(bool ignoreGang = false);
    void clearOut(bool ignoreGang = false);
    int timebase() const { return m_start.tcBase; }

signals:
    void inChanged();
    void outChanged();
    void inSetChanged();
    void outSetChanged();
    void tcFromFileChanged();

private:
    QString pointText(uint32_t frames) const;
    uint32_t clipEnd() const { return m_clipDuration.toFrames(); }
    // Stores a differing value, marks the point set and announces it.
    void storePoint(uint32_t& point, bool& mark, uint32_t frames, void (SeekModeSettings::*markChanged)(),
                    void (SeekModeSettings::*changed)());
    void unmark(bool& mark, void (SeekModeSettings::*markChanged)());

    TessarayTimecode m_start;
    TessarayTimecode m_clipDuration;
    uint32_t m_inFrames = 0;
    uint32_t m_outFrames = 0;
    bool m_inSet = false;
    bool m_outSet = false;
    bool m_tcFromFile = true;
    EditPointGang* m_gang = nullptr;
};
