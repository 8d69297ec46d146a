#pragma once
// Track files of one OP-Atom clip read in step: each Read gives one content package with the
// frame of every track at the clip's position. A clip reader exists only with at least one
// track reader.

#include "mxf/MxfTypes.h"
#include "readers/mxf_reader/OPAtomContentPackage.h"
#include "readers/mxf_reader/OPAtomOpenResult.h"
#include "readers/mxf_reader/OPAtomTrackReader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class OPAtomClipReader {
public:
    // Opens every file in order. On success (OP_ATOM_SUCCESS, "") `clipReader` holds the
    // reader; otherwise the result and the name of the file that failed, and no file stays
    // open. An empty list is a failed check (MxfException).
    static std::pair<OPAtomOpenResult, std::string> Open(const std::vector<std::string>& track_filenames,
                                                         std::unique_ptr<OPAtomClipReader>& clipReader);
    static const char* ErrorToString(OPAtomOpenResult result);

    ~OPAtomClipReader();
    OPAtomClipReader(const OPAtomClipReader&) = delete;
    OPAtomClipReader& operator=(const OPAtomClipReader&) = delete;

    // The next frame of every track, or null at the end of any track or on a failure, the
    // position then unchanged. The package is overwritten by the next Read.
    const OPAtomContentPackage* Read();
    bool Seek(int64_t position);
    // The smallest track duration; -1 while any track's is unknown.
    int64_t GetDuration();
    int64_t GetPosition() const { return mPosition; }
    // For sound tracks, whose frames follow the picture rate: given to the first track.
    void SetFrameRate(const mxf::Rational& frameRate);
    int64_t GetFilePosition() const;
    int64_t GetFileSize() const;

    const std::vector<std::unique_ptr<OPAtomTrackReader>>& GetTrackReaders() const { return track_readers; }

private:
    explicit OPAtomClipReader(std::vector<std::unique_ptr<OPAtomTrackReader>> readers);
    // Seeks tracks 0 to `last` back to the clip's position after a step failed on `last`.
    void SeekBack(size_t last);

    OPAtomContentPackage mContentPackage;
    std::vector<std::unique_ptr<OPAtomTrackReader>> track_readers;
    int64_t mPosition = 0;
    int64_t mDuration = -1;
};
