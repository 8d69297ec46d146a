#include "settings/DPPMetadataSettings.h"

#include "settings/XmlNodes.h"
#include "utils/DppTables.h"

#include <QDate>

namespace {

constexpr int kLanguageCount = 11;

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// A timecode text of 11 or 12 characters; any other text gives the zero value.
TessarayTimecodeValue parseTimecode(const QString& text)
{
    TessarayTimecode timecode(0, 0, 0, 0, false, 30);
    timecode.fromString(text.toStdString());
    TessarayTimecodeValue value;
    value.hours = timecode.hours;
    value.minutes = timecode.minutes;
    value.seconds = timecode.seconds;
    value.frames = timecode.frames;
    value.dropFrame = timecode.dropFrame;
    return value;
}

} // namespace

DPPMetadataSettings::DPPMetadataSettings(QObject* parent)
    : QObject(parent),
      m_timecodes(new DPPTimecodesSettings(this)),
      m_descriptive(new DPPDescriptiveSettings(this)),
      m_video(new DPPVideoSettings(this)),
      m_audio(new DPPAudioSettings(this)),
      m_accessService(new DPPAccessServiceSettings(this)),
      m_aditionalInfo(new DPPAditionalInfoSettings(this))
{
    for (int language = 0; language < kLanguageCount; ++language)
        m_supportedLanguages << QString::fromStdString(dppLanguageToString(language) + "\n(" +
                                                       dppLanguageToCode(language) + ")");
    connect(m_descriptive, &DPPDescriptiveSettings::currentShimChanged, m_video, &DPPVideoSettings::onShimChanged);
    connect(m_descriptive, &DPPDescriptiveSettings::currentShimChanged, m_audio, &DPPAudioSettings::onShimChanged);
    connect(m_descriptive, &DPPDescriptiveSettings::currentShimChanged, m_accessService,
            &DPPAccessServiceSettings::onShimChanged);
    connect(m_descriptive, &DPPDescriptiveSettings::currentShimChanged, m_aditionalInfo,
            &DPPAditionalInfoSettings::onShimChanged);
}

void DPPMetadataSettings::writeXml(pugi::xml_node node)
{
    const pugi::xml_node element = xmlAddChild(node, "dpp_metadata");
    m_timecodes->writeXml(element);
    m_descriptive->writeXml(element);
    m_video->writeXml(element);
    m_audio->writeXml(element);
    m_accessService->writeXml(element);
    m_aditionalInfo->writeXml(element);
}

void DPPMetadataSettings::readXml(pugi::xml_node node)
{
    const pugi::xml_node element = xmlChild(node, "dpp_metadata");
    m_timecodes->readXml(element);
    m_descriptive->readXml(element);
    m_video->readXml(element);
    m_audio->readXml(element);
    m_accessService->readXml(element);
    m_aditionalInfo->readXml(element);
}

const TessarayDPPMetadata& DPPMetadataSettings::fillMetadata()
{
    TessarayDPPMetadata& m = m_metadata;
    m.seriesTitle = utf8(m_descriptive->seriesTitle());
    m.programmeTitle = utf8(m_descriptive->programmeTitle());
    m.episodeTitle = utf8(m_descriptive->episodeTitle());
    m.productNumber = utf8(m_descriptive->productNumber());
    m.synopsis = utf8(m_descriptive->synopsis());
    m.originator = utf8(m_descriptive->originator());
    m.copyrightYear = m_descriptive->copyrightYear();
    m.otherIdentifier = utf8(m_descriptive->otherIdentifier());
    m.type = utf8(m_descriptive->type());
    m.genre = utf8(m_descriptive->genre());
    m.distributor = utf8(m_descriptive->distributor());

    m.textlessElements = m_aditionalInfo->textlessElements() != 0 ? 1 : 0;
    m.programmeText = m_aditionalInfo->programmeText();
    m.language = m_aditionalInfo->language();

    m.pictureRatio = m_video->pictureRatio();
    m.afd = m_video->AFD();
    m.video3D = m_video->video3D();
    m.productPlacement = m_video->productPlacement();
    m.pse = m_video->PSE();
    m.manufacturer = utf8(m_video->manufacturer());
    m.model = utf8(m_video->model());

    m.identifier = parseTimecode(m_timecodes->identifier());
    const std::vector<TimecodeElement>& rows = m_timecodes->timecodesModel()->elements();
    m.parts.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        m.parts[i] = TessarayDPPPart{parseTimecode(rows[i].timecode), parseTimecode(rows[i].duration)};
    m.videoComments = utf8(m_video->videoComments());

    m.audioComment = utf8(m_audio->audioComment());
    m.trackLayout = m_audio->trackLayout();
    m.audioDescription = m_audio->audioDescriptionCode();
    m.loudnessStandard = m_audio->loudnessStandard();
    m.primaryLanguage = m_audio->primaryLanguage();
    m.secondaryLanguage = m_audio->secondaryLanguage();
    m.tertiaryLanguage = m_audio->tertiaryLanguage();

    m.signing = m_accessService->signing();
    m.signingLanguage = m_accessService->signingLanguage();
    m.openCaption = m_accessService->openCaption();
    m.captionLanguage = m_accessService->captionLanguage();

    const QDate completion = QDate::fromString(m_aditionalInfo->completionDate(),
                                               QLatin1String(DPPAditionalInfoSettings::kDateFormat));
    m.completionYear = completion.isValid() ? completion.year() : 0;
    m.completionDay = completion.isValid() ? completion.day() : 0;
    m.completionMonth = completion.isValid() ? completion.month() : 0;
    m.contactTelephone = utf8(m_aditionalInfo->contactTelephone());
    m.contactEmail = utf8(m_aditionalInfo->contactEmail());
    m.firstPartNumber = m_timecodes->firstPartNumber();
    return m;
}
