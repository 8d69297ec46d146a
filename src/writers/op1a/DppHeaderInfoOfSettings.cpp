#include "writers/op1a/DppHeaderInfoOfSettings.h"

#include "utils/DppTables.h"
#include "writers/op1a/DppPictureShape.h"

DppHeaderInfo dppHeaderInfoOf(const TessarayDPPMetadata& metadata)
{
    DppHeaderInfo info;
    info.seriesTitle = metadata.seriesTitle;
    info.programmeTitle = metadata.programmeTitle;
    info.episodeTitleNumber = metadata.episodeTitle;
    info.productionNumber = metadata.productNumber;
    info.synopsis = metadata.synopsis;
    info.originator = metadata.originator;
    info.otherIdentifier = metadata.otherIdentifier;
    info.otherIdentifierType = metadata.type;
    info.genre = metadata.genre;
    info.distributor = metadata.distributor;
    info.videoComments = metadata.videoComments;
    info.audioComments = metadata.audioComment;
    info.contactEmail = metadata.contactEmail;
    info.contactTelephoneNumber = metadata.contactTelephone;
    info.fpaManufacturer = metadata.manufacturer;
    info.fpaVersion = metadata.model;
    info.primaryAudioLanguage = dppLanguageToCode(metadata.primaryLanguage);
    info.secondaryAudioLanguage = dppLanguageToCode(metadata.secondaryLanguage);
    info.tertiaryAudioLanguage = dppLanguageToCode(metadata.tertiaryLanguage);
    info.openCaptionsLanguage = dppLanguageToCode(metadata.captionLanguage);
    info.programmeTextLanguage = dppLanguageToCode(metadata.language);
    info.audioTrackLayout = static_cast<uint8_t>(dppAudioTrackLayoutValue(metadata.trackLayout));
    info.pictureRatio = dppAspectRatioToRational(static_cast<uint32_t>(metadata.pictureRatio));
    info.copyrightYear = metadata.copyrightYear;
    info.fpaPass = metadata.pse;
    info.video3D = metadata.video3D;
    info.audioDescription = metadata.audioDescription;
    info.signing = metadata.signing;
    info.signLanguage = metadata.signingLanguage;
    info.audioLoudnessStandard = metadata.loudnessStandard;
    info.firstPartNumber = metadata.firstPartNumber;
    info.textlessElementsExist = metadata.textlessElements != 0;
    info.programmeHasText = metadata.programmeText;
    info.openCaptionsPresent = metadata.openCaption != 0;
    info.openCaptionsType = metadata.openCaption - 1;
    // The settings say yes or no: both are written.
    info.productPlacement = metadata.productPlacement ? 1 : 0;
    info.identClockStart = TessarayTimecode(metadata.identifier, 25).toFrames(25);
    for (const TessarayDPPPart& part : metadata.parts)
        info.parts.push_back({part.timecode.hours, part.timecode.minutes, part.timecode.seconds, part.timecode.frames,
                              part.duration.hours, part.duration.minutes, part.duration.seconds, part.duration.frames});
    return info;
}
