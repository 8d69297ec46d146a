/*
 * Exposes the toolkit as plain functions on handles: the work is done by objects kept in a
 * registry, and a handle carries only the id under which its object is found again. The create and
 * open calls build the object first and register it only on success, so a failure leaves the
 * caller's handle as it was. Later calls look the id up, pick the behaviour by the object's type
 * and pass its error codes through unchanged. CloseAmtFile ends the object and takes it out of the
 * registry.
 */
#include "sdk/amt/AmtToolkit.h"

#include "sdk/amt/AmtClip.h"
#include "sdk/amt/AmtDescription.h"
#include "sdk/amt/AmtPictureDecoder.h"
#include "sdk/amt/AmtRegistry.h"
#include "sdk/amt/AmtSampleCoder.h"

#include <filesystem>
#include <memory>

namespace {

// Hands the object over to the registry and writes its id into the handle. The constant 0 lets
// callers return this call directly as their own success.
int32_t registerOn(AmtDataStream* handle, std::shared_ptr<AmtObject> object)
{
    *handle = AmtDataStream{registerAmtObject(std::move(object)), 0};
    return 0;
}

} // namespace

int32_t CreateAmtDataStream(AmtDataStream* stream, const char* output, const char* input)
{
    if (!stream)
        return kAmtErrorNoStream;
    AmtDescription outputDescription, inputDescription;
    if (!parseAmtDescription(output, outputDescription) || !parseAmtDescription(input, inputDescription))
        return kAmtErrorBadDescription;
    // Only this exact pairing makes a decoder. Other pairings fall through to the coder, whose
    // create answers with an error code when it cannot code them.
    if (outputDescription.mediaFormat == "Uncompressed" && inputDescription.mediaFormat == "Compressed") {
        AmtPictureDecoder::Codec codec;
        if (!AmtPictureDecoder::codecOf(inputDescription, codec))
            return kAmtErrorUnsupportedFormat;
        std::unique_ptr<AmtPictureDecoder> decoder;
        if (const int32_t result = AmtPictureDecoder::create(codec, outputDescription, decoder))
            return result;
        return registerOn(stream, std::move(decoder));
    }
    std::unique_ptr<AmtSampleCoder> coder;
    if (const int32_t result = AmtSampleCoder::create(outputDescription, inputDescription, coder))
        return result;
    return registerOn(stream, std::move(coder));
}

int32_t ProcessAmtTrackSample(AmtDataStream stream, int32_t track, const void* data, int32_t size,
                              AmtWriteFunction write)
{
    // The shared pointer keeps the object alive to the end of this call, even if its registry
    // entry is removed meanwhile.
    const std::shared_ptr<AmtObject> object = findAmtObject(stream.id);
    // A stream has track 0 only. An unknown handle skips this test, so it is reported as
    // kAmtErrorNoStream below whatever the track number.
    if (track != 0 && object)
        return kAmtErrorBadSample;
    if (const auto coder = std::dynamic_pointer_cast<AmtSampleCoder>(object))
        return coder->process(static_cast<const uint8_t*>(data), size, write);
    if (const auto decoder = std::dynamic_pointer_cast<AmtPictureDecoder>(object)) {
        if (!write)
            return kAmtErrorBadSample;
        // The decoded picture stays in the decoder, so write is called only after a successful
        // decode and gets a pointer into the decoder's own storage.
        if (const int32_t result = decoder->decode(static_cast<const uint8_t*>(data), size))
            return result;
        write(decoder->picture().data(), int32_t(decoder->picture().size()));
        return 0;
    }
    return kAmtErrorNoStream;
}

int32_t CloseAmtFile(AmtDataStream* stream)
{
    if (!stream)
        return kAmtErrorNoStream;
    const std::shared_ptr<AmtObject> object = findAmtObject(stream->id);
    // Closing comes before removal because its answer is the caller's result. The entry is removed
    // and the handle zeroed even when close fails, so a failed completion cannot be tried again on
    // this handle.
    const int32_t result = object ? object->close() : kAmtErrorNoStream;
    removeAmtObject(stream->id);
    *stream = AmtDataStream{};
    return result;
}

int32_t OpenAafClip(AmtDataStream* clip, const char* aafPath, const char* attributes, bool useRecordedLocations,
                    int32_t count, const char* const* paths)
{
    if (!clip || !aafPath)
        return kAmtErrorBadClip;
    std::shared_ptr<AmtClip> opened;
    if (const int32_t result = AmtClip::open(aafPath, attributes, useRecordedLocations, count, paths, opened))
        return result;
    return registerOn(clip, std::move(opened));
}

int32_t OpenAmtFile(AmtDataStream* clip, const char* path, const char* attributes)
{
    if (!clip || !path)
        return kAmtErrorBadClip;
    std::filesystem::path aaf(path);
    std::error_code error;
    // With the error code overload a path that cannot be examined counts as no directory instead
    // of throwing; it is then opened as an AAF file, and that call reports the failure.
    if (std::filesystem::is_directory(aaf, error)) {
        // A trailing slash leaves the path without a file name, so the parent is taken:
        // "/clips/A001/" becomes "/clips/A001", and the file opened is "/clips/A001/A001.aaf".
        const std::filesystem::path folder = aaf.has_filename() ? aaf : aaf.parent_path();
        aaf = folder / (folder.filename().string() + ".aaf");
    }
    return OpenAafClip(clip, aaf.c_str(), attributes, true, 0, nullptr);
}

int32_t GetAmtFileSpecification(AmtDataStream clip, int32_t kind, int32_t index, const char** path)
{
    // Goes through the AmtObject base, as CloseAmtTrack does, so that clips being written are
    // served as well as opened ones. The track calls that read look for an AmtClip instead.
    const std::shared_ptr<AmtObject> opened = findAmtObject(clip.id);
    return opened ? opened->fileSpecification(kind, index, path) : kAmtErrorBadClip;
}

int32_t OpenAmtTrack(AmtDataStream clip, int32_t kind, int32_t index)
{
    const auto opened = findAmt<AmtClip>(clip.id);
    return opened ? opened->openTrack(kind, index) : kAmtErrorBadClip;
}

int32_t GetAmtTrackDuration(AmtDataStream clip, int32_t track, int64_t* duration)
{
    const auto opened = findAmt<AmtClip>(clip.id);
    return opened ? opened->trackDuration(track, duration) : kAmtErrorBadClip;
}

int32_t ReadAmtTrackSample(AmtDataStream clip, int32_t track, int64_t frame, const void** data, int64_t* size)
{
    const auto opened = findAmt<AmtClip>(clip.id);
    return opened ? opened->readSample(track, frame, data, size) : kAmtErrorBadClip;
}

int32_t CloseAmtTrack(AmtDataStream clip, int32_t track)
{
    const std::shared_ptr<AmtObject> opened = findAmtObject(clip.id);
    return opened ? opened->closeTrack(track) : kAmtErrorBadClip;
}

// The texts are string literals, so the pointer stays valid and is not to be freed. An error code
// without a case here reads as "unknown error".
const char* GetAmtErrorString(int32_t code)
{
    switch (code) {
    case 0: return "no error";
    case kAmtErrorBadDescription: return "the media attribute description is not valid";
    case kAmtErrorUnsupportedFormat: return "the described format cannot be coded";
    case kAmtErrorNoStream: return "no such data stream";
    case kAmtErrorBadSample: return "the sample does not match the uncompressed description";
    case kAmtErrorCodingFailed: return "the codec failed to code the sample";
    case kAmtErrorBadClip: return "the clip's AAF file cannot be read";
    case kAmtErrorMissingMedia: return "a media file of the clip cannot be read";
    case kAmtErrorBadTrack: return "no such track";
    case kAmtErrorCannotCreate: return "the clip's files cannot be created";
    case kAmtErrorWriteFailed: return "a file of the clip cannot be written";
    case kAmtErrorCheckInNotConfigured: return "the asset-service check-in is not configured";
    default: return "unknown error";
    }
}
