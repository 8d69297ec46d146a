/*
 * Keeps several track readers on one frame position: a step counts only when every track makes it,
 * and otherwise the tracks already moved are sought back to mPosition, which changes last. The
 * clip's length is the shortest track's, cached once every track states its own. Frame rate, file
 * position and file size go through the first track alone.
 */
#include "readers/mxf_reader/OPAtomClipReader.h"

#include "mxf/MxfLog.h"

#include <algorithm>

std::pair<OPAtomOpenResult, std::string> OPAtomClipReader::Open(const std::vector<std::string>& track_filenames,
                                                                std::unique_ptr<OPAtomClipReader>& clipReader)
{
    MXF_REQUIRE(!track_filenames.empty());
    std::vector<std::unique_ptr<OPAtomTrackReader>> readers;
    for (const std::string& filename : track_filenames) {
        std::unique_ptr<OPAtomTrackReader> reader;
        const OPAtomOpenResult result = OPAtomTrackReader::Open(filename, reader);
        if (result != OP_ATOM_SUCCESS)
            return {result, filename};
        readers.push_back(std::move(reader));
    }
    try {
        // A failure here belongs to no single file, so the last name is reported. The readers are
        // destroyed on the way out, whether or not the constructor had taken them.
        clipReader.reset(new OPAtomClipReader(std::move(readers)));
    } catch (const std::exception&) {
        return {OP_ATOM_GENERAL_ERROR, track_filenames.back()};
    }
    return {OP_ATOM_SUCCESS, ""};
}

const char* OPAtomClipReader::ErrorToString(OPAtomOpenResult result)
{
    return opAtomOpenResultText(result);
}

OPAtomClipReader::OPAtomClipReader(std::vector<std::unique_ptr<OPAtomTrackReader>> readers)
    : track_readers(std::move(readers))
{
    MXF_REQUIRE(!track_readers.empty());
    GetDuration();
}

OPAtomClipReader::~OPAtomClipReader() = default;

const OPAtomContentPackage* OPAtomClipReader::Read()
{
    for (size_t i = 0; i < track_readers.size(); ++i) {
        if (!track_readers[i]->Read(mContentPackage)) {
            // Track i is sought back too, as its failed read may have moved it. Records of the
            // tracks before it already hold the new frame, so a package from an earlier Read is
            // overwritten even when this one gives null.
            SeekBack(i);
            return nullptr;
        }
    }
    ++mPosition;
    return &mContentPackage;
}

bool OPAtomClipReader::Seek(int64_t position)
{
    for (size_t i = 0; i < track_readers.size(); ++i) {
        if (!track_readers[i]->Seek(position)) {
            SeekBack(i);
            return false;
        }
    }
    mPosition = position;
    return true;
}

void OPAtomClipReader::SeekBack(size_t last)
{
    for (size_t i = 0; i <= last; ++i)
        track_readers[i]->Seek(mPosition);
}

int64_t OPAtomClipReader::GetDuration()
{
    if (mDuration >= 0)
        return mDuration;
    int64_t duration = -1;
    for (const auto& reader : track_readers) {
        const int64_t track = reader->GetDuration();
        // Leaves mDuration at -1, so the next call asks every track again.
        if (track < 0)
            return -1;
        // The -1 start marks the first track; lengths 100 and 98 give 98.
        duration = duration < 0 ? track : std::min(duration, track);
    }
    mDuration = duration;
    return mDuration;
}

void OPAtomClipReader::SetFrameRate(const mxf::Rational& frameRate)
{
    track_readers.front()->SetFrameRate(frameRate);
    // A sound track's frame count follows the rate: the cached duration is worked out again.
    mDuration = -1;
    GetDuration();
}

int64_t OPAtomClipReader::GetFilePosition() const
{
    return track_readers.front()->GetFilePosition();
}

int64_t OPAtomClipReader::GetFileSize() const
{
    return track_readers.front()->GetFileSize();
}
