/*
 * Fills the pattern once per extension, in the order of the array; QString::arg() replaces the
 * lowest-numbered place marker.
 */
#include "library/MediaFileFilters.h"

QStringList mediaFileFilters(const QString& pattern)
{
    static constexpr const char* extensions[] = {"aaf", "jpg", "jpeg", "png", "xml", "mov",
                                                 "m4v", "mxf", "mp4", "p2x", "avi"};
    QStringList filters;
    for (const char* extension : extensions)
        filters << pattern.arg(QLatin1String(extension));
    return filters;
}
