#pragma once
// Writing clips with the media toolkit: a clip is created from an "AmtMediaAttributes"
// description, its tracks created (the picture as kind 0, number 0; sound tracks as kind 1,
// numbers 1 to n), samples written track by track (a picture a frame; a sound track's 24-bit
// little-endian samples of one channel), the tracks closed and the clip closed with
// CloseAmtFile, which completes the media files and writes the companions: "<clip>.AAF" and
// "<clip>.XML" (the description) in the clip's folder, <clip> being that folder's last name.
// GetAmtFileSpecification gives each track's media file once the first sample is written.
//
// Pictures are written as DNxHD, XDCAM long GOP, or a compression a recording's description
// names (JFIF, DNxHR, AVC-Intra, DVCPRO HD, IMX); a clip described otherwise is refused at
// creation (kAmtErrorUnsupportedFormat). The media files are laid out at the first sample, when every track is known: tracks created
// later are refused. A picture format that needs it is told by its first picture (the
// compression ID of DNxHD frames), so the picture's first sample comes first.
//
// Calls answer 0 or a negative code (AmtToolkit.h) whose text GetAmtErrorString gives; no
// exception leaves them. A handle is used by one caller at a time.

#include "sdk/amt/AmtToolkit.h"

#include <cstdint>
#include <functional>
#include <string>

// `folder` holds the companions (it is created when missing); the media files go to
// `mediaFolder`, or to `folder` as well when it is null. `uncompressed` and the two reserved
// arguments are taken as given and not used.
int32_t CreateAmtFileOnSharedStorage(AmtDataStream* clip, const char* folder, const char* attributes,
                                     const char* uncompressed, const void* reserved1, const void* reserved2,
                                     const char* mediaFolder);

// The same for a clip that is checked into an asset service when it closes, into `serviceFolder`
// of the service at `serviceUrl`; `user` and `password` may be null. `batch` is the decimal
// count of frames the service takes at a time.
int32_t CreateAmtInterplayClip(AmtDataStream* clip, const char* folder, const char* attributes,
                               const char* uncompressed, const void* reserved1, const void* reserved2,
                               const char* serviceUrl, const char* serviceFolder, const char* user,
                               const char* password, const char* mediaFolder, const char* batch);

int32_t CreateAmtTrack(AmtDataStream clip, int32_t kind, int32_t number);
// `track` is 0 for the picture, n for sound track n.
int32_t WriteAmtTrackSample(AmtDataStream clip, int32_t track, const void* data, int32_t size);

// What an asset-service clip hands the check-in when it closes.
struct AmtCheckInRequest {
    std::string aafPath;
    std::string serviceUrl;
    std::string serviceFolder;
    std::string user;
};
// The check-in the program installs; 0 for a clip checked in. Without one, closing an
// asset-service clip answers kAmtErrorCheckInNotConfigured (its files are all written).
using AmtCheckIn = std::function<int32_t(const AmtCheckInRequest&)>;
void setAmtCheckIn(AmtCheckIn checkIn);
// The check-in installed now; empty when there is none. For the program's other writers of
// clips meant for an asset service, which check them in the same way.
AmtCheckIn installedAmtCheckIn();
