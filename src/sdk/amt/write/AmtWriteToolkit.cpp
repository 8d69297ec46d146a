/*
 * Maps the toolkit's handle-based calls onto AmtWrittenClip objects. The two create calls check
 * their pointers, gather the arguments into an AmtClipPlace and register the clip made from it,
 * whose id becomes the caller's handle; the track calls find the clip again by that id. Exceptions
 * derived from std::exception end here as error codes. The one shared state is the installed
 * check-in, which is copied into an asset-service clip when it is created, so it has to be
 * installed before that.
 */
#include "sdk/amt/write/AmtWriteToolkit.h"

#include "sdk/amt/write/AmtWrittenClip.h"

#include <exception>
#include <mutex>

namespace {

struct CheckInSlot {
    std::mutex mutex;
    AmtCheckIn checkIn;
};

CheckInSlot& checkInSlot()
{
    // A function-local static is built at first use, so the slot is ready even for a caller that
    // runs during static initialisation.
    static CheckInSlot slot;
    return slot;
}

int32_t createClip(AmtDataStream* clip, AmtClipPlace place)
{
    std::shared_ptr<AmtWrittenClip> made;
    // The caller's handle is assigned only after success; on an error *clip keeps its former
    // value.
    if (const int32_t result = AmtWrittenClip::create(place, made))
        return result;
    *clip = AmtDataStream{registerAmtObject(std::move(made)), 0};
    return 0;
}

// Runs `call` on the written clip of the handle; an exception of the track files (memory) is
// answered as a failed write.
template <class Call>
int32_t onClip(AmtDataStream clip, Call call)
{
    const auto written = findAmt<AmtWrittenClip>(clip.id);
    if (!written)
        return kAmtErrorBadClip;
    try {
        return call(*written);
    } catch (const std::exception&) {
        return kAmtErrorWriteFailed;
    }
}

} // namespace

int32_t CreateAmtFileOnSharedStorage(AmtDataStream* clip, const char* folder, const char* attributes,
                                     const char* /*uncompressed*/, const void* /*reserved1*/,
                                     const void* /*reserved2*/, const char* mediaFolder)
{
    if (!clip || !folder || !attributes)
        return kAmtErrorBadClip;
    try {
        // std::nullopt leaves the clip without a check-in request, so its closing ends with the
        // companions.
        return createClip(clip, {folder, mediaFolder ? mediaFolder : folder, attributes, std::nullopt, {}});
    } catch (const std::exception&) {
        return kAmtErrorCannotCreate;
    }
}

int32_t CreateAmtInterplayClip(AmtDataStream* clip, const char* folder, const char* attributes,
                               const char* /*uncompressed*/, const void* /*reserved1*/, const void* /*reserved2*/,
                               const char* serviceUrl, const char* serviceFolder, const char* user,
                               const char* /*password*/, const char* mediaFolder, const char* /*batch*/)
{
    if (!clip || !folder || !attributes)
        return kAmtErrorBadClip;
    // The password is not kept: the check-in takes the credentials from its own store.
    AmtCheckInRequest request;
    // A std::string must not be built from a null pointer, so null arguments become empty strings.
    request.serviceUrl = serviceUrl ? serviceUrl : "";
    request.serviceFolder = serviceFolder ? serviceFolder : "";
    request.user = user ? user : "";
    try {
        return createClip(clip,
                          {folder, mediaFolder ? mediaFolder : folder, attributes, request, installedAmtCheckIn()});
    } catch (const std::exception&) {
        return kAmtErrorCannotCreate;
    }
}

int32_t CreateAmtTrack(AmtDataStream clip, int32_t kind, int32_t number)
{
    return onClip(clip, [&](AmtWrittenClip& written) { return written.createTrack(kind, number); });
}

int32_t WriteAmtTrackSample(AmtDataStream clip, int32_t track, const void* data, int32_t size)
{
    return onClip(clip, [&](AmtWrittenClip& written) {
        return written.writeSample(track, static_cast<const uint8_t*>(data), size);
    });
}

void setAmtCheckIn(AmtCheckIn checkIn)
{
    CheckInSlot& slot = checkInSlot();
    std::lock_guard lock(slot.mutex);
    slot.checkIn = std::move(checkIn);
}

AmtCheckIn installedAmtCheckIn()
{
    CheckInSlot& slot = checkInSlot();
    std::lock_guard lock(slot.mutex);
    // The copy is made under the lock and run outside it, so a slow check-in does not hold up
    // setAmtCheckIn.
    return slot.checkIn;
}
