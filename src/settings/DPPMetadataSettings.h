#pragma once
// The UK DPP programme metadata of one encoder: six parts, one per page of the metadata view,
// stored as the encoder's "DPPMetadata" JSON object and, in legacy projects, as its
// "dpp_metadata" element. The container passes the descriptive part's shim to the parts whose
// values the shim fixes, offers the selectable languages, and copies every value into the
// record the MXF writers take (fillMetadata).

#include "settings/DPPAccessServiceSettings.h"
#include "settings/DPPAditionalInfoSettings.h"
#include "settings/DPPAudioSettings.h"
#include "settings/DPPDescriptiveSettings.h"
#include "settings/DPPTimecodesSettings.h"
#include "settings/DPPVideoSettings.h"
#include "utils/DppMetadata.h"

#include <pugixml.hpp>

#include <QObject>
#include <QStringList>

class DPPMetadataSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(DPPTimecodesSettings* timecodesSettings READ timecodesSettings CONSTANT)
    Q_PROPERTY(DPPDescriptiveSettings* descriptiveSettings READ descriptiveSettings CONSTANT)
    Q_PROPERTY(DPPVideoSettings* videoSettings READ videoSettings CONSTANT)
    Q_PROPERTY(DPPAudioSettings* audioSettings READ audioSettings CONSTANT)
    Q_PROPERTY(DPPAccessServiceSettings* accessServiceSettings READ accessServiceSettings CONSTANT)
    Q_PROPERTY(DPPAditionalInfoSettings* aditionalInfoSettings READ aditionalInfoSettings CONSTANT)
    Q_PROPERTY(QStringList supportedLanguages READ supportedLanguages CONSTANT)

public:
    explicit DPPMetadataSettings(QObject* parent = nullptr);

    DPPTimecodesSettings* timecodesSettings() const { return m_timecodes; }
    DPPDescriptiveSettings* descriptiveSettings() const { return m_descriptive; }
    DPPVideoSettings* videoSettings() const { return m_video; }
    DPPAudioSettings* audioSettings() const { return m_audio; }
    DPPAccessServiceSettings* accessServiceSettings() const { return m_accessService; }
    DPPAditionalInfoSettings* aditionalInfoSettings() const { return m_aditionalInfo; }
    // One entry per language code 0 to 10: the name, a line break and the code in brackets.
    QStringList supportedLanguages() const { return m_supportedLanguages; }

    template <class V>
    void visitAttributes(V& v)
    {
        v.attribute("timecodes", m_timecodes, QJsonObject());
        v.attribute("descriptive", m_descriptive, QJsonObject());
        v.attribute("video", m_video, QJsonObject());
        v.attribute("audio", m_audio, QJsonObject());
        v.attribute("accessService", m_accessService, QJsonObject());
        v.attribute("aditionalInfo", m_aditionalInfo, QJsonObject());
    }

    // The "dpp_metadata" child of the encoder's element.
    void writeXml(pugi::xml_node node);
    void readXml(pugi::xml_node node);

    // Refills the record from the parts as they are now; the reference stays valid until the
    // next call. Callers copy it at once.
    const TessarayDPPMetadata& fillMetadata();

    Q_INVOKABLE void save() { emit DPPMetadataChanged(); }

signals:
    void DPPMetadataChanged();

private:
    DPPTimecodesSettings* m_timecodes;
    DPPDescriptiveSettings* m_descriptive;
    DPPVideoSettings* m_video;
    DPPAudioSettings* m_audio;
    DPPAccessServiceSettings* m_accessService;
    DPPAditionalInfoSettings* m_aditionalInfo;
    TessarayDPPMetadata m_metadata;
    QStringList m_supportedLanguages;
};
