#pragma once
// A live view of the drive in one drive bay, for the drive-assignment pages: its texts, whether
// it is short of space, and how long it can still record. It refreshes once a second.

#include "system/TYDriveInfo.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

class TessarayDriveMgr;

class DriveInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isNone READ isNone NOTIFY infoChanged)
    Q_PROPERTY(QString volume READ volume NOTIFY infoChanged)
    Q_PROPERTY(QString path READ path NOTIFY infoChanged)
    Q_PROPERTY(QString totalSpace READ totalSpace NOTIFY infoChanged)
    Q_PROPERTY(QString remainSpace READ remainSpace NOTIFY infoChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY infoChanged)
    Q_PROPERTY(bool space READ space NOTIFY infoChanged)
    Q_PROPERTY(bool halt READ halt NOTIFY infoChanged)
public:
    // Shows the drive at `position` as `driveMgr` (not owned) lists it; refreshes at once.
    DriveInfo(uint64_t position, TessarayDriveMgr* driveMgr, QObject* parent = nullptr);

    bool isNone() const { return isUnpositioned(m_info); }
    QString volume() const;
    QString path() const;
    // Whole GiB, followed by " GB".
    QString totalSpace() const;
    QString remainSpace() const;
    // The bay picture is not drawn yet: empty until the drive bays have their images.
    QString icon() const { return {}; }
    // More than 2 GiB free.
    bool space() const;
    // Short of space: under 4 MiB free on a drive of 500 GiB or more, under 1 % free otherwise.
    bool halt() const;

    // Shows the drive at `position` from now on; refreshes at once.
    void show(uint64_t position);
    // Reads the drive record and its free space again; sends lowSpace() when the drive has just
    // become short of space, and infoChanged() every time.
    void refresh();
    // The units of time the usable space (the free space less 1 % of the drive, which is kept
    // free) lasts at `rate` bytes per unit; -1 when the rate is not positive.
    Q_INVOKABLE qint64 timeLeft(float rate) const;

signals:
    void infoChanged();
    void lowSpace(std::string rootPath);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QString sizeText(uint64_t bytes) const;

    uint64_t m_position = 0;
    TessarayDriveMgr* m_driveMgr = nullptr;
    TYDriveInfo m_info;
    // The low-space state last reported. While no drive is there it counts as low, so that a
    // drive that is put in already short of space is not reported until it has been fine.
    bool m_lowSpace = false;
};
