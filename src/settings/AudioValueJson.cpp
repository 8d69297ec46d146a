/*
 * Turns one track's routing entry into a two-element JSON array and back, passing the source
 * through its name table.
 */
#include "settings/AudioValueJson.h"

#include "settings/EnumNameTables.h"

bool toJsonValue(QJsonValue& out, const TessarayAudioRoutingEntry& entry, QStringList& errors)
{
    QJsonValue source;
    if (!enumToJson(source, entry.source, audioRoutingSourceNames, errors))
        return false;
    out = QJsonArray{source, entry.value};
    return true;
}

bool fromJsonValue(const QJsonValue& in, TessarayAudioRoutingEntry& entry, QStringList& errors)
{
    if (!expectJsonPair(in, errors))
        return false;
    const QJsonArray pair = in.toArray();
    int32_t source = 0;
    uint16_t channel = 0;
    if (!jsonToEnum(pair[0], source, audioRoutingSourceNames, errors) || !jsonToUInt16(pair[1], channel, errors))
        return false;
    // Assigned only once both halves have been read, so a bad channel after a good source leaves
    // `entry` untouched.
    entry = {source, channel};
    return true;
}
