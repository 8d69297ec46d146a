/*
 * Resolves a path to a clip's AAF, follows the AAF's descriptors to the media files and checks
 * that recorded frames of the given codec can replace the clip's pictures. The paths are fixed
 * first, then the tracks are collected, then the picture essence and frame size are found, and the
 * sound files are searched last. Each step fills the shared clip and relies on the paths set
 * before it. The first failure ends the run with a reason, and the clip may then be partly filled.
 */
#include "writers/insert/OPAtomInsertClip.h"

#include "base/CreateDeepDir.h"
#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/MxfFile.h"
#include "mxf/MxfHeaderInfo.h"
#include "mxf/MxfKeys.h"
#include "mxf/PackageUtils.h"
#include "utils/FileHelpers.h"
#include "utils/PathHelpers.h"
#include "writers/insert/MxfStartTimecode.h"
#include "writers/insert/OPAtomInsertCodings.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

bool refuseClip(std::string* why, std::string reason)
{
    *why = std::move(reason);
    return false;
}

bool findAaf(const std::string& path, OPAtomInsertClip* clip, std::string* why)
{
    if (isExistingFolder(path)) {
        clip->clipPath = path;
        std::vector<std::string> aafs;
        listFilesInDir(path, "*.aaf", aafs);
        if (aafs.size() != 1)
            return refuseClip(why, aafs.empty() ? "the folder holds no AAF" : "the folder holds more than one AAF");
        clip->aafPath = std::move(aafs.front());
        return true;
    }
    // A path that is no existing folder is not tested for existence here; a missing AAF shows up
    // when its header is opened.
    std::string trimmed = path;
    trimString(trimmed);
    clip->clipPath = normalizePath(trimmed, {.stripTrailingSeparators = true});
    const std::string extension = getFileExtension(clip->clipPath);
    // "take1" becomes "take1.aaf", while "take1.aaf" is used unchanged.
    clip->aafPath = extension == "aaf" || extension == "AAF" ? clip->clipPath : clip->clipPath + ".aaf";
    return true;
}

// The media file `url` names, when it lies in `folder`.
std::optional<std::string> mediaPathIn(const std::string& url, const fs::path& folder)
{
    const std::optional<std::string> path = mxf::pathOfFileUrl(url);
    if (!path)
        return std::nullopt;
    std::error_code error;
    // Resolves links and ".." before the comparison, so the folder passed in must be canonical
    // too. The parent must be equal to it, which also rules out subfolders. The file itself need
    // not exist yet; findEssence fails later if it does not.
    const fs::path resolved = fs::weakly_canonical(*path, error);
    if (error || resolved.parent_path() != folder)
        return std::nullopt;
    return resolved.string();
}

// Searches the file from its start for the first element with `key`, then for the index
// segment after it when `index` is given.
bool findEssence(const std::string& path, const mxf::Key& key, OPAtomInsertMedia* media,
                 mxf::IndexTableSegment* index = nullptr)
{
    auto file = mxf::MxfFile::openRead(path);
    if (!file)
        return false;
    mxf::Key found;
    uint8_t llen = 0;
    uint64_t length = 0;
    bool inEssence = false;
    // Visits one KLV after another. Index segments ahead of the essence are ignored, and if the
    // file ends before a wanted segment turns up the result is false, although the essence
    // position is already stored in the media.
    while (mxf::readKl(*file, &found, &llen, &length)) {
        if (!inEssence && found == key) {
            // A length that runs past the end of the file would make the frame limit count frames
            // that are not there.
            if (!mxf::valueFits(*file, length))
                return false;
            media->path = path;
            // The file stands just behind the key and length here, so the position must be taken
            // before the value is skipped.
            media->essenceOffset = file->tell();
            media->essenceLength = length;
            if (!index)
                return true;
            inEssence = true;
        } else if (inEssence && mxf::isIndexTableSegment(found)) {
            return mxf::readIndexTableSegment(*file, length, index);
        }
        if (!mxf::skipValue(*file, length))
            return false;
    }
    return false;
}

bool findPictureEssence(const OPAtomInsertCoding& coding, OPAtomInsertClip* clip, mxf::IndexTableSegment* index)
{
    // A failed first search, whether for lack of the key or of an index after it, leads to a
    // second search from the start with the alternate key, if the coding has one.
    if (findEssence(clip->video.path, coding.essenceKey, &clip->video, index))
        return true;
    return coding.alternateKey && findEssence(clip->video.path, *coding.alternateKey, &clip->video, index);
}

struct ClipTracks {
    mxf::GenericPictureEssenceDescriptor* picture = nullptr;
    std::vector<mxf::WaveAudioDescriptor*> sound;
};

bool readTracks(const mxf::MxfHeaderInfo& info, const fs::path& folder, OPAtomInsertClip* clip, ClipTracks* tracks,
                std::string* why)
{
    for (size_t i = 0; i < info.getDescriptorCount(); ++i) {
        mxf::GenericDescriptor* descriptor = info.getDescriptor(i);
        auto* picture = dynamic_cast<mxf::GenericPictureEssenceDescriptor*>(descriptor);
        auto* sound = dynamic_cast<mxf::WaveAudioDescriptor*>(descriptor);
        // Only the first picture track takes the insert.
        if ((!picture || tracks->picture) && !sound)
            continue;
        const std::vector<std::string> urls = mxf::locatorUrls(*descriptor);
        // A descriptor without a locator names no file to write to, so it is passed over and not
        // refused.
        if (urls.empty() || urls.front().empty())
            continue;
        const std::optional<std::string> path = mediaPathIn(urls.front(), folder);
        if (!path)
            return refuseClip(why, "the AAF names the media file '" + urls.front() + "', which is not in the clip's folder");
        if (picture) {
            tracks->picture = picture;
            clip->video.path = *path;
        } else {
            // A missing channel count is taken as mono. A block align of 3 with one channel gives
            // 3 bytes a sample; a missing block align gives 0 and so a refusal. The test for zero
            // channels guards the division.
            const uint32_t channels = sound->haveChannelCount() ? sound->getChannelCount() : 1;
            const uint32_t bytes = sound->haveBlockAlign() && channels > 0 ? sound->getBlockAlign() / channels : 0;
            if (channels != 1 || bytes < 2 || bytes > 4)
                return refuseClip(why, "the sound file '" + *path + "' does not hold one channel of 2 to 4 bytes a sample");
            tracks->sound.push_back(sound);
            // Position and length stay 0 until the sound files are searched at the end of
            // readOPAtomInsertClip.
            clip->audio.push_back({*path, 0, 0, bytes});
        }
    }
    if (!tracks->picture)
        return refuseClip(why, "the AAF names no video file");
    return true;
}

bool readVideo(const mxf::GenericPictureEssenceDescriptor& picture, TessarayCodec codec, OPAtomInsertClip* clip,
               std::string* why)
{
    // The uncompressed coding holds only if the descriptor names none. A label that is named but
    // unknown replaces it with an empty result, so it is refused and not treated as uncompressed.
    std::optional<OPAtomInsertCoding> coding = uncompressedOPAtomInsertCoding();
    if (picture.havePictureEssenceCoding())
        coding = findOPAtomInsertCoding(picture.getPictureEssenceCoding());
    if (!coding)
        return refuseClip(why, "the clip's picture coding cannot take inserts");
    if (coding->codec != codec)
        return refuseClip(why, "the clip holds codec " + std::to_string(coding->codec) + ", the recording codec " +
                               std::to_string(codec));
    // A negative duration has to be refused here, because the unsigned cast below would turn it
    // into a huge frame count.
    if (!picture.haveContainerDuration() || picture.getContainerDuration() < 0)
        return refuseClip(why, "the clip's duration is not known");
    mxf::IndexTableSegment index;
    if (!findPictureEssence(*coding, clip, &index))
        return refuseClip(why, "the video file '" + clip->video.path + "' holds no essence of the clip's coding or no index");
    // Frames of varying size (JFIF, long GOP) are listed one by one; they cannot be overwritten
    // in place by frames of other sizes.
    if (index.editUnitByteCount == 0 || !index.indexEntries.empty())
        return refuseClip(why, "the clip's frames are not all of one size");
    clip->frameSize = index.editUnitByteCount;
    // The frame size is not zero after the check above. The division drops a partial last frame:
    // 95500 bytes at 1000 a frame hold 95 frames, so a duration of 100 is limited to 95.
    const uint64_t inEssence = clip->video.essenceLength / clip->frameSize;
    clip->frameLimit = uint32_t(std::min<uint64_t>({uint64_t(picture.getContainerDuration()), inEssence, UINT32_MAX}));
    return true;
}

} // namespace

bool readOPAtomInsertClip(const std::string& path, TessarayCodec codec, OPAtomInsertClip* clip, std::string* why)
{
    // Sound files are appended to the list, so entries of an earlier read would remain without
    // this reset.
    const OPAtomInsertClip empty;
    *clip = empty;
    if (!findAaf(path, clip, why))
        return false;
    mxf::MxfHeaderInfo info;
    if (!info.open(clip->aafPath))
        return refuseClip(why, "the AAF '" + clip->aafPath + "' cannot be read");
    std::error_code error;
    // The folder is that of the resolved AAF: for a symbolic link it is the target's folder, and
    // the media files must lie there.
    const fs::path folder = fs::canonical(fs::absolute(clip->aafPath, error), error).parent_path();
    if (error)
        return refuseClip(why, "the AAF's folder cannot be resolved");
    try {
        ClipTracks tracks;
        // The order matters: the picture pointer is set only once readTracks has succeeded, and
        // the short circuit keeps it from being dereferenced before.
        if (!readTracks(info, folder, clip, &tracks, why) || !readVideo(*tracks.picture, codec, clip, why))
            return false;
        clip->startTimecode = startTimecodeOf(info.getTimecodeComponent());
    } catch (const std::exception& e) {
        return refuseClip(why, std::string("the AAF's header metadata is damaged: ") + e.what());
    }
    // Iterates by reference so that the positions found land in the clip. No index is asked for,
    // so each search ends at the first sound element.
    for (OPAtomInsertMedia& sound : clip->audio) {
        if (!findEssence(sound.path, mxf::kElementBwfClipWrapped, &sound))
            return refuseClip(why, "the sound file '" + sound.path + "' holds no sound essence");
    }
    return true;
}
