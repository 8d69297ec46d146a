/*
 * Carries rows between SQL queries and the program's records, in both directions. The readers
 * share one signature, a query and an untyped target, so that an accessor can pass any of them
 * along with the address of its result; the cast inside is unchecked, so that address must point
 * to the very type the reader expects. List readers append and leave existing entries alone. One
 * array of member pointers, kTakeFields, drives both the reading and the binding of takes, which
 * keeps the two in step.
 */
#include "library/ClipDatabaseRows.h"

#include "utils/TYDbThumbnailInfo.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <array>
#include <variant>

namespace clipdb {
namespace {

using TakeField = std::variant<int64_t TYDbTakeInfo::*, int32_t TYDbTakeInfo::*, std::string TYDbTakeInfo::*>;

// The take's fields in the order of the takes table's columns.
const std::array<TakeField, 30> kTakeFields{
    &TYDbTakeInfo::id,          &TYDbTakeInfo::name,           &TYDbTakeInfo::path_id,
    &TYDbTakeInfo::uuid,        &TYDbTakeInfo::proj_id,        &TYDbTakeInfo::takeNumber,
    &TYDbTakeInfo::tapeId,      &TYDbTakeInfo::codec,          &TYDbTakeInfo::quality,
    &TYDbTakeInfo::resolution,  &TYDbTakeInfo::inputSource,    &TYDbTakeInfo::audioSource,
    &TYDbTakeInfo::timecodeSource, &TYDbTakeInfo::fps,         &TYDbTakeInfo::masterProxy,
    &TYDbTakeInfo::primaryRedundant, &TYDbTakeInfo::interlaced, &TYDbTakeInfo::dropframe,
    &TYDbTakeInfo::startTimecodeFrames, &TYDbTakeInfo::durationFrames, &TYDbTakeInfo::audioChannels,
    &TYDbTakeInfo::timecodeType, &TYDbTakeInfo::channelNumber, &TYDbTakeInfo::wrapper,
    &TYDbTakeInfo::videoChannels, &TYDbTakeInfo::endTimecodeFrames, &TYDbTakeInfo::hasTimecode,
    &TYDbTakeInfo::pixelFormat, &TYDbTakeInfo::inFrames,       &TYDbTakeInfo::outFrames};

// A NULL column comes out as an empty string, since that is what QVariant makes of it.
std::string utf8(const QVariant& value) { return value.toString().toUtf8().toStdString(); }

} // namespace

// An aggregate such as SELECT MAX(idx) over no matching rows still yields one row holding NULL, so
// this returns true with 0 rather than false.
bool readInt64(QSqlQuery& query, void* value)
{
    if (!query.next())
        return false;
    *static_cast<int64_t*>(value) = query.value(0).toLongLong();
    return true;
}

bool readString(QSqlQuery& query, void* text)
{
    if (!query.next())
        return false;
    *static_cast<std::string*>(text) = utf8(query.value(0));
    return true;
}

// True even for no rows at all, so an empty result is not a failure; the other list readers do the
// same.
bool readInt64List(QSqlQuery& query, void* list)
{
    while (query.next())
        static_cast<std::vector<int64_t>*>(list)->push_back(query.value(0).toLongLong());
    return true;
}

bool readDrives(QSqlQuery& query, void* list)
{
    while (query.next()) {
        static_cast<std::vector<TYDbDriveInfo>*>(list)->push_back(
            {query.value(0).toLongLong(), utf8(query.value(1)), utf8(query.value(2)), utf8(query.value(3))});
    }
    return true;
}

bool readPaths(QSqlQuery& query, void* list)
{
    while (query.next()) {
        static_cast<std::vector<TYDbPathInfo>*>(list)->push_back(
            {query.value(0).toLongLong(), utf8(query.value(1)), query.value(2).toLongLong(), query.value(3).toLongLong()});
    }
    return true;
}

bool readProjects(QSqlQuery& query, void* list)
{
    while (query.next()) {
        TYDbProjectInfo project{query.value(0).toLongLong(), utf8(query.value(1)), utf8(query.value(2)), 0};
        // SELECT id,name,mode brings three columns and leaves idx at 0; SELECT * brings the
        // fourth.
        if (query.record().count() > 3)
            project.idx = int32_t(query.value(3).toLongLong());
        static_cast<std::vector<TYDbProjectInfo>*>(list)->push_back(std::move(project));
    }
    return true;
}

bool readPlaylists(QSqlQuery& query, void* list)
{
    while (query.next()) {
        TYDbPlaylistInfo playlist;
        playlist.id = query.value(0).toLongLong();
        playlist.path_id = query.value(1).toLongLong();
        playlist.name = utf8(query.value(2));
        playlist.frame_rate = int32_t(query.value(3).toLongLong());
        playlist.resolution = int32_t(query.value(4).toLongLong());
        playlist.pixel_format = int32_t(query.value(5).toLongLong());
        playlist.drop = query.value(6).toBool();
        playlist.duration = uint32_t(query.value(7).toLongLong());
        static_cast<std::vector<TYDbPlaylistInfo>*>(list)->push_back(std::move(playlist));
    }
    return true;
}

bool readTakes(QSqlQuery& query, void* list)
{
    while (query.next()) {
        TYDbTakeInfo take;
        // Column i goes into field i, so id is column 0 and outFrames column 29; the query must
        // deliver all 30 columns in this order.
        for (size_t i = 0; i < kTakeFields.size(); ++i) {
            const QVariant value = query.value(int(i));
            std::visit(
                [&](auto field) {
                    using Value = std::remove_reference_t<decltype(take.*field)>;
                    if constexpr (std::is_same_v<Value, std::string>)
                        take.*field = utf8(value);
                    else
                        take.*field = Value(value.toLongLong());
                },
                kTakeFields[i]);
        }
        static_cast<std::vector<TYDbTakeInfo>*>(list)->push_back(std::move(take));
    }
    return true;
}

bool readMeta(QSqlQuery& query, void* map)
{
    // emplace never overwrites, so names the caller already put in the map win over the rows too.
    auto& meta = *static_cast<std::map<std::string, QVariant>*>(map);
    while (query.next())
        meta.emplace(utf8(query.value(1)), query.value(2));
    return true;
}

bool readThumbnail(QSqlQuery& query, void* info)
{
    if (!query.next())
        return false;
    QImage image;
    // Decoding into a local image first keeps a bad picture from touching the target; the result
    // is still true, because the row exists.
    if (image.loadFromData(query.value(0).toByteArray(), "PNG"))
        static_cast<TYDbThumbnailInfo*>(info)->image = image;
    return true;
}

QVariantList takeValues(const TYDbTakeInfo& take)
{
    QVariantList values;
    // Starts at 1 because the id is not among the values: the insert lets SQLite assign it and the
    // update takes it as ?30.
    for (size_t i = 1; i < kTakeFields.size(); ++i) {
        std::visit(
            [&](auto field) {
                using Value = std::remove_cvref_t<decltype(take.*field)>;
                // The casts to int and qlonglong name types QVariant can hold directly, whatever
                // int64_t is on the platform.
                if constexpr (std::is_same_v<Value, std::string>)
                    values.push_back(QString::fromStdString(take.*field));
                else if constexpr (std::is_same_v<Value, int32_t>)
                    values.push_back(int(take.*field));
                else
                    values.push_back(qlonglong(take.*field));
            },
            kTakeFields[i]);
    }
    return values;
}

QVariantList playlistValues(const TYDbPlaylistInfo& playlist)
{
    // Same order as ?1 to ?7 of the playlist insert: path_id, name, fps, resolution, pixelFormat,
    // dropTimecode, duration.
    return {qlonglong(playlist.path_id), text(playlist.name), playlist.frame_rate, playlist.resolution,
            playlist.pixel_format, playlist.drop, playlist.duration};
}

} // namespace clipdb
