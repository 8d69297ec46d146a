/*
 * Formats display texts and answers small questions about preferences and paths, without keeping
 * state.
 */
#include "qtui/ui/record/CaptureHelpers.h"

#include "utils/DriveMap.h"
#include "utils/Prefs.h"

#include <sys/stat.h>

#include <algorithm>

QString durationText(uint32_t seconds)
{
    if (seconds < 3600)
        return QStringLiteral("%1min").arg(seconds / 60);
    // Left-over seconds are dropped: 7384 leaves 184 past the hours, so 3 minutes, and reads
    // "2h03m".
    const uint32_t minutes = seconds % 3600 / 60;
    QString text = QStringLiteral("%1h").arg(seconds / 3600);
    if (minutes != 0)
        text += QStringLiteral("%1m").arg(minutes, 2, 10, QLatin1Char('0'));
    return text;
}

QString dataRateText(float bytesPerSecond)
{
    return QString::asprintf("%.1f mb/sec", double(bytesPerSecond / 1048576.0f));
}

bool takeIncLogEnabled() { return readPrefsInt("take_inc_log", 0) == 1; }

std::string hostPath(std::string path) { return nativePath(std::move(path)); }

bool fileExists(const std::string& path)
{
    struct stat status {};
    // An empty path or any failure of stat, such as a denied folder, counts as not existing.
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}
