#pragma once
// An OP-Atom clip opened through its companion AAF file (header metadata in KLV form): one
// picture file and one file per sound track, found where the AAF's locators record them or
// where the caller says. Pictures come out decoded to the form of the media-attributes text
// given at open; sound comes out as each frame's stored samples of its one channel.
//
// Track numbers: 0 the picture, i the sound track i (1 to n). Each media file is read with the
// system's OP-Atom track reader.

#include "readers/mxf_reader/OPAtomContentPackage.h"
#include "readers/mxf_reader/OPAtomTrackReader.h"
#include "sdk/amt/AmtDescription.h"
#include "sdk/amt/AmtPictureDecoder.h"
#include "sdk/amt/AmtRegistry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AmtClip : public AmtObject {
public:
    // 0 or an error code. Without `attributes` pictures come out as stored. With `useRecorded`
    // the files are those the AAF records; otherwise the `count` paths given (the picture file,
    // then sound files in track order; tracks without a path are left out).
    static int32_t open(const std::string& aafPath, const char* attributes, bool useRecorded, int32_t count,
                        const char* const* paths, std::shared_ptr<AmtClip>& clip);

    // The recorded path of picture track 1 (kind 0) or sound track `index` (kind 1).
    int32_t fileSpecification(int32_t kind, int32_t index, const char** path) const override;
    // The picture opens as kind 0, index 0; sound track i as kind 1, index i.
    int32_t openTrack(int32_t kind, int32_t index);
    int32_t trackDuration(int32_t track, int64_t* duration) const;
    // The data stays the clip's until its next call.
    int32_t readSample(int32_t track, int64_t frame, const void** data, int64_t* size);
    int32_t closeTrack(int32_t track) override;

private:
    struct TrackFile {
        std::string recordedPath;
        std::string path; // the file opened
        uint16_t blockAlign = 0; // sound only
        int64_t duration = 0; // from the AAF
        std::unique_ptr<OPAtomTrackReader> essence; // while the track is open
    };

    AmtClip() = default;
    int32_t parse(const std::string& aafPath);

    TrackFile m_picture;
    std::vector<TrackFile> m_sounds;
    AmtPictureDecoder::Codec m_codec = AmtPictureDecoder::Codec::Dv;
    bool m_pictureCodecKnown = false;
    int32_t m_rateNumerator = 25, m_rateDenominator = 1;
    std::unique_ptr<AmtPictureDecoder> m_decoder; // with a media-attributes text
    OPAtomContentPackage m_picturePackage;
    std::vector<uint8_t> m_sample;
};
