#pragma once
// The role ids that every browsing and clip list model shares, so that one sort proxy and one
// sorting chooser serve all of them: a role keeps its id whichever model shows it.

#include <Qt>

namespace ListRole {
constexpr int Name = Qt::UserRole + 1;
constexpr int DateCreated = Qt::UserRole + 3;
constexpr int DateCreatedString = Qt::UserRole + 4;
constexpr int DateModified = Qt::UserRole + 5;
constexpr int DateModifiedString = Qt::UserRole + 6;
constexpr int Selected = Qt::UserRole + 7;
constexpr int Start = Qt::UserRole + 8;
constexpr int End = Qt::UserRole + 9;
constexpr int Duration = Qt::UserRole + 10;
constexpr int Thumbnail = Qt::UserRole + 11;
constexpr int Codec = Qt::UserRole + 12;
constexpr int Wrapper = Qt::UserRole + 13;
constexpr int Quality = Qt::UserRole + 14;
constexpr int Resolution = Qt::UserRole + 15;
constexpr int Fps = Qt::UserRole + 16;
constexpr int AudioChannels = Qt::UserRole + 17;
constexpr int Recover = Qt::UserRole + 18;
constexpr int HasThumbnail = Qt::UserRole + 19;
constexpr int Icon = Qt::UserRole + 20;
constexpr int Disabled = Qt::UserRole + 21;
constexpr int Label = Qt::UserRole + 22;
constexpr int DiskPath = Qt::UserRole + 23;
constexpr int Space = Qt::UserRole + 24;
constexpr int AssetStart = Qt::UserRole + 26;
constexpr int AssetEnd = Qt::UserRole + 27;
constexpr int AssetDuration = Qt::UserRole + 28;
constexpr int TimelineSection = Qt::UserRole + 29;
constexpr int IsStillSequence = Qt::UserRole + 30;
constexpr int Psf = Qt::UserRole + 31; // progressive segmented frame
constexpr int DropFrame = Qt::UserRole + 32;
constexpr int PixelFormat = Qt::UserRole + 39;
} // namespace ListRole
