#include "settings/LoadChecks.h"

#include "settings/JsonSettingsFile.h"

namespace {

bool isTwoDigits(const QString& text, int first)
{
    return text[first].isDigit() && text[first + 1].isDigit();
}

} // namespace

void refuseLoadedValue(const char* key, const QString& value, const QString& allowed)
{
    TSY_LOG("Refused %s %s: allowed %s", key, value.toUtf8().constData(), allowed.toUtf8().constData());
}

void refuseUnreadableValue(const char* key, const QString& value, const QString& why)
{
    TSY_LOG("Refused %s %s: %s", key, value.toUtf8().constData(), why.toUtf8().constData());
}

void refuseUnknownName(const char* key, const std::string& name)
{
    refuseLoadedValue(key, QString::fromStdString('"' + name + '"'), QStringLiteral("a name of its list"));
}

bool acceptLoadedValue(const char* key, int64_t value, int64_t low, int64_t high)
{
    if (value >= low && value <= high)
        return true;
    refuseLoadedValue(key, QString::number(value), QStringLiteral("%1 to %2").arg(low).arg(high));
    return false;
}

std::optional<TessarayTimecodeValue> acceptLoadedTimecode(const char* key, const QString& text)
{
    const bool shaped = text.size() == 11 && isTwoDigits(text, 0) && text[2] == ':' && isTwoDigits(text, 3) &&
                        text[5] == ':' && isTwoDigits(text, 6) && (text[8] == ':' || text[8] == ';') &&
                        isTwoDigits(text, 9);
    TessarayTimecode parsed;
    if (shaped && parsed.fromString(text.toStdString()) == TSY_OK && parsed.hours < 24 && parsed.minutes < 60 &&
        parsed.seconds < 60 && parsed.frames < 60)
        return parsed.value();
    refuseLoadedValue(key, QLatin1Char('"') + text + QLatin1Char('"'),
                      QStringLiteral("a timecode from 00:00:00:00 to 23:59:59:59"));
    return std::nullopt;
}

void reportDroppedEntries(const char* key, size_t dropped, size_t kept)
{
    if (dropped != 0)
        TSY_LOG("Dropped %zu entries of %s beyond the %zu the hardware mode uses", dropped, key, kept);
}
