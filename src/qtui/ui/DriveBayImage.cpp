/*
 * Maps a drive position code to the resource path of its picture. The machine's logical processor
 * count picks one of three naming schemes, and the two special ones fall back to the default
 * scheme for codes they do not name. An unknown code ends at the "no_drive" picture, so a path is
 * always returned.
 */
#include "qtui/ui/DriveBayImage.h"

#include "base/SystemInfo.h"
#include "utils/Prefs.h"

namespace {

// The picture of a position on a chassis without bays of its own numbering.
QString defaultImageName(int code)
{
    switch (code) {
    case 1: return QStringLiteral("sata6g_a");
    case 2: return QStringLiteral("sata6g_b");
    case 3: return QStringLiteral("sata3g_a");
    case 5: return QStringLiteral("sata3g_b");
    case 16: return QStringLiteral("usb3_a");
    case 17: return QStringLiteral("usb3_b");
    case 18: return QStringLiteral("sxs_left");
    case 19: return QStringLiteral("sxs_right");
    case 20: return QStringLiteral("p2_left");
    case 21: return QStringLiteral("p2_right");
    case 22: return QStringLiteral("cf_left");
    case 23: return QStringLiteral("cf_right");
    case 76: return QStringLiteral("raid");
    default: break;
    }
    // These four positions share one picture.
    if (code >= 12 && code <= 15)
        return QStringLiteral("esata3g");
    // Numbered from 1: code 24 gives "network_1" and code 34 gives "network_11".
    if (code >= 24 && code <= 34)
        return QStringLiteral("network_%1").arg(code - 23);
    return QStringLiteral("no_drive");
}

// The 8-processor chassis: two columns of bays, left and right.
QString eightProcessorImageName(int code)
{
    // Only codes 1, 2, 3 and 5 are renamed here; code 16, for instance, still gives "usb3_a".
    switch (code) {
    case 1: return QStringLiteral("l1");
    case 2: return QStringLiteral("r1");
    case 3: return QStringLiteral("l2");
    case 5: return QStringLiteral("r2");
    default: return defaultImageName(code);
    }
}

// The larger chassis, whose bays are numbered 1 to 8, in the current or the old order.
QString numberedBayImageName(int code, bool oldMapping)
{
    // Indexed by code minus 1, so both tables need ten entries to match the range check below.
    // Code 5 gives "4" in the current order and "8" in the old one. Some codes share a picture,
    // such as 4 and 5 in the current order.
    static constexpr const char* current[] = {"1", "2", "3", "4", "4", "5", "6", nullptr, "7", "8"};
    static constexpr const char* old[] = {"1", "2", "6", "4", "8", "3", "4", nullptr, "5", "7"};
    if (code >= 1 && code <= 10) {
        const char* name = (oldMapping ? old : current)[code - 1];
        // Code 8 has no bay in either order; it falls through to the default scheme and ends as
        // "no_drive".
        if (name)
            return QString::fromLatin1(name);
    }
    // In the old order these codes are left to the default scheme, which knows none of them and
    // gives "no_drive".
    if (!oldMapping && code >= 50 && code <= 75)
        return QStringLiteral("8");
    return defaultImageName(code);
}

QString imageName(int code)
{
    // The preference is read on each call, and only for the counts that use numbered bays. Any
    // count not listed gets the default scheme.
    switch (logicalProcessorCount()) {
    case 8: return eightProcessorImageName(code);
    case 24:
    case 32:
    case 40:
    case 48: return numberedBayImageName(code, readPrefsBool("oldVjDriveMapping", false));
    default: return defaultImageName(code);
    }
}

} // namespace

QString driveBayImagePath(int positionCode, bool variant)
{
    // With 8 logical processors, code 1 gives "qrc:/image/drives/l1.png", or
    // "qrc:/image/drives/enc/l1.png" for the variant. The slash belongs to the inserted "/enc", so
    // the plain path has no doubled slash.
    return QStringLiteral("qrc:/image/drives%1/%2.png")
        .arg(variant ? QStringLiteral("/enc") : QString(), imageName(positionCode));
}
