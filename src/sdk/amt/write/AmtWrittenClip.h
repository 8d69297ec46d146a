#pragma once
// A clip the toolkit writes: one OP-Atom track file per track in the media folder, named after
// the clip ("<clip>_V01.mxf", "<clip>_A01.mxf" ...), and the AAF and XML companions in the
// companion folder. Track files are laid out at the first sample; closing completes them and
// writes the companions.

#include "sdk/amt/AmtDescription.h"
#include "sdk/amt/AmtRegistry.h"
#include "sdk/amt/write/AmtWriteToolkit.h"
#include "writers/opatom/OPAtomTrack.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AmtClipPlace {
    std::string companionFolder;
    std::string mediaFolder;
    std::string attributes; // the description text
    // Set for a clip checked into an asset service when it closes, with the check-in installed
    // when the clip was created (empty when none was).
    std::optional<AmtCheckInRequest> checkIn;
    AmtCheckIn runCheckIn;
};

class AmtWrittenClip : public AmtObject {
public:
    // 0, kAmtErrorBadDescription, kAmtErrorUnsupportedFormat for pictures the toolkit does not
    // write, or kAmtErrorCannotCreate when a folder cannot be made.
    static int32_t create(const AmtClipPlace& place, std::shared_ptr<AmtWrittenClip>& clip);

    int32_t createTrack(int32_t kind, int32_t number);
    int32_t writeSample(int32_t track, const uint8_t* data, int32_t size);
    int32_t closeTrack(int32_t track) override;
    int32_t fileSpecification(int32_t kind, int32_t index, const char** path) const override;
    int32_t close() override;

private:
    AmtWrittenClip() = default;
    // Makes every track and its file; the picture's format may need its first sample.
    int32_t layOut(const uint8_t* firstPicture, int32_t size);
    OPAtomTrackParams trackParams(int32_t trackNumber, int32_t trackIndex) const;
    int32_t writeCompanions();
    // Completes the track files and writes the companions.
    int32_t finish();
    OPAtomTrack* trackOf(int32_t track) const;

    AmtClipPlace m_place;
    AmtDescription m_description;
    mxf::Rational m_editRate{25, 1};
    std::string m_clipName;
    bool m_pictureAsked = false;
    std::vector<int32_t> m_soundsAsked; // in creation order
    // Once laid out: the picture first, then the sound tracks in number order.
    std::vector<std::shared_ptr<OPAtomTrack>> m_tracks;
    std::map<int32_t, OPAtomTrack*> m_byNumber;
    std::vector<int32_t> m_closed;
    bool m_laidOut = false;
    int32_t m_failure = 0; // the layout's failure, answered by every later write
};
