/*
 * Keeps a copy of one bay's drive record and answers the getters from it, so they never query the
 * drive manager. refresh() replaces the copy: the constructor, show() and the timer all go through
 * it. The timer needs a running Qt event loop.
 */
#include "startup/DriveInfo.h"

#include "system/TessarayDriveMgr.h"

namespace {

constexpr uint64_t kGiB = uint64_t{1} << 30;
// From this size on, a fixed reserve marks a drive short of space instead of a share of it.
constexpr uint64_t kLargeDrive = 500 * kGiB;
constexpr uint64_t kLargeDriveReserve = 0x400000;
// One byte under 2 GiB, so with the strict comparison exactly 2 GiB free still counts as plenty.
constexpr uint64_t kPlentyOfSpace = 2147483647;
constexpr float kReservedShare = 0.01f;
constexpr int kRefreshMs = 1000;

} // namespace

DriveInfo::DriveInfo(uint64_t position, TessarayDriveMgr* driveMgr, QObject* parent)
    : QObject(parent), m_position(position), m_driveMgr(driveMgr)
{
    refresh();
    startTimer(kRefreshMs, Qt::CoarseTimer);
}

void DriveInfo::show(uint64_t position)
{
    m_position = position;
    refresh();
}

void DriveInfo::timerEvent(QTimerEvent*)
{
    refresh();
}

void DriveInfo::refresh()
{
    TYDriveInfo info;
    if (!m_driveMgr || tsyFailed(m_driveMgr->getDriveInfoByPosition(m_position, info))) {
        m_info = TYDriveInfo();
        m_lowSpace = true;
    } else {
        DiskSpace space;
        // When this query fails, the figures that came with the drive record stay in use.
        if (m_driveMgr->getDriveFreeSpace(info.rootPath, space) == TSY_OK) {
            info.totalBytes = space.totalBytes;
            info.freeBytesToCaller = space.freeBytesToCaller;
            info.totalFreeBytes = space.totalFreeBytes;
        }
        // Must come before halt(), which judges the stored record and not the local one.
        m_info = info;
        const bool low = halt();
        // Compares with the last state, so a drive that stays low is reported once and again only
        // after it has recovered.
        if (low != m_lowSpace) {
            if (low)
                emit lowSpace(m_info.rootPath);
            m_lowSpace = low;
        }
    }
    emit infoChanged();
}

QString DriveInfo::volume() const
{
    return isNone() ? tr("no disk") : QString::fromStdString(m_info.label);
}

QString DriveInfo::path() const
{
    return isNone() ? tr("no disk") : QString::fromStdString(m_info.rootPath);
}

QString DriveInfo::sizeText(uint64_t bytes) const
{
    // The shift rounds down: 1.9 GiB shows as "1 GB".
    return isNone() ? tr("no disk") : QString::number(bytes >> 30) + QStringLiteral(" GB");
}

QString DriveInfo::totalSpace() const
{
    return sizeText(m_info.totalBytes);
}

QString DriveInfo::remainSpace() const
{
    return sizeText(m_info.totalFreeBytes);
}

bool DriveInfo::space() const
{
    return m_info.totalFreeBytes > kPlentyOfSpace;
}

bool DriveInfo::halt() const
{
    if (m_info.totalBytes >= kLargeDrive)
        return m_info.totalFreeBytes < kLargeDriveReserve;
    return static_cast<float>(m_info.totalFreeBytes) < static_cast<float>(m_info.totalBytes) * kReservedShare;
}

qint64 DriveInfo::timeLeft(float rate) const
{
    // Written as a negation so that a NaN rate is refused too.
    if (!(rate > 0.0f))
        return -1;
    // Computed in float so that a drive below its reserve gives a negative value instead of an
    // unsigned wrap-around. With 100e9 bytes in total, 11e9 free and a rate of 50e6, 10e9 are
    // usable and last about 200 units.
    const float usable = static_cast<float>(m_info.totalFreeBytes) - static_cast<float>(m_info.totalBytes) * kReservedShare;
    return usable > 0.0f ? static_cast<qint64>(usable / rate) : 0;
}
