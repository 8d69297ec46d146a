#pragma once
// One encoder of a channel: whether it records, its name and role, the codec, quality and
// wrapper it records with, segmenting, the side files (sidecar XML, KML, AAF), captions, the
// frame size of a scaled encoder, the record mode and its UK DPP programme metadata.
//
// The codec, converter resolution, quality and wrapper are each chosen from a list rebuilt
// from the channel's input, the encoder's role, the machine and the encoder tables; a choice
// that cannot be recorded is never offered and a setter refuses a code its list lacks. The
// lists stay empty until the owner's first initCodecs. Every change reaches settingsChanged.
// All of it lives on the GUI thread, with direct connections.

#include "settings/ChoiceListModel.h"
#include "settings/DPPMetadataSettings.h"
#include "settings/EncoderDescriptor.h"
#include "settings/EnumNameTables.h"
#include "settings/JsonAttributes.h"
#include "settings/JsonCodeSetter.h"

#include "utils/MediaCodes.h"

#include <pugixml.hpp>

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class InputSettings;

class EncodeSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString encoderName READ encoderNameQstr NOTIFY encoderNameChanged)
    Q_PROPERTY(QString profile READ profileQstr NOTIFY profileChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString shortProfile READ shortProfileQstr NOTIFY profileChanged)
    Q_PROPERTY(QObject* codecs READ codecs CONSTANT)
    Q_PROPERTY(QObject* qualities READ qualities CONSTANT)
    Q_PROPERTY(QObject* wrappers READ wrappers CONSTANT)
    Q_PROPERTY(QString codec READ codec NOTIFY activeCodecChanged)
    Q_PROPERTY(QString shortCodec READ shortCodec NOTIFY activeCodecChanged)
    Q_PROPERTY(QString shortQuality READ shortQuality NOTIFY activeQualityChanged)
    Q_PROPERTY(QString wrapper READ wrapper NOTIFY activeWrapperChanged)
    Q_PROPERTY(QString shortWrapper READ shortWrapper NOTIFY activeWrapperChanged)
    Q_PROPERTY(QString audioType READ audioType NOTIFY activeWrapperChanged)
    Q_PROPERTY(int segmentModeInt READ segmentModeInt WRITE setSegmentModeInt NOTIFY segmentChanged)
    Q_PROPERTY(uint segmentDuration READ segmentDuration WRITE setSegmentDuration NOTIFY segmentChanged)
    Q_PROPERTY(bool isSegmentLimitMode READ isSegmentLimitMode WRITE setSegmentLimitMode NOTIFY segmentLimitModeChanged)
    Q_PROPERTY(uint segmentLimit READ segmentLimit WRITE setSegmentLimit NOTIFY segmentLimitChanged)
    Q_PROPERTY(XmlMode generateXML READ generateXML WRITE setGenerateXML NOTIFY generateXMLChanged)
    Q_PROPERTY(bool overrideXMLPath READ overrideXMLPath WRITE setOverrideXMLPath NOTIFY XMLPathChanged)
    Q_PROPERTY(QString XMLPath READ XMLPathQstr NOTIFY XMLPathChanged)
    Q_PROPERTY(bool writeKMLModeBool READ writeKMLModeBool WRITE setWriteKMLModeBool NOTIFY writeKMLChanged)
    Q_PROPERTY(uint KMLInterval READ KMLInterval WRITE setKMLInterval NOTIFY writeKMLChanged)
    Q_PROPERTY(bool CBR READ isCBR WRITE setCBR NOTIFY CBRChanged)
    Q_PROPERTY(bool letterbox READ letterbox WRITE setLetterbox NOTIFY letterboxChanged)
    Q_PROPERTY(bool anamorphic READ anamorphic WRITE setAnamorphic NOTIFY anamorphicChanged)
    Q_PROPERTY(QmlCaptionsMode closedCaptions READ closedCaptions WRITE setClosedCaptions NOTIFY closedCaptionsChanged)
    Q_PROPERTY(int CCLine READ CCLine WRITE setCCLine NOTIFY CCLineChanged)
    Q_PROPERTY(bool bigEndianType READ bigEndianType WRITE setBigEndianType NOTIFY isBigEndianTypeChanged)
    Q_PROPERTY(bool isTopFirst READ isTopFirst WRITE setTopFirst NOTIFY isTopFirstChanged)
    Q_PROPERTY(bool ewcEnabled READ ewcEnabled WRITE setEwcEnabled NOTIFY ewcEnabledChanged)
    Q_PROPERTY(bool multiResCheckIn READ multiResCheckIn WRITE setMultiResCheckIn NOTIFY multiResCheckInChanged)
    Q_PROPERTY(int frameSizeScale READ frameSizeScale CONSTANT)
    Q_PROPERTY(EncodedFrameSize frameSizeType READ frameSizeType WRITE setFrameSizeType NOTIFY frameSizeTypeChanged)
    Q_PROPERTY(bool useMxfClipFolders READ useMxfClipFolders WRITE setUseMxfClipFolders NOTIFY useMxfClipFoldersChanged)
    Q_PROPERTY(bool useHighFPS READ useHighFPS WRITE setUseHighFPS NOTIFY useHighFPSChanged)
    Q_PROPERTY(bool overrideAAFPath READ overrideAAFPath WRITE setOverrideAAFPath NOTIFY AAFPathChanged)
    Q_PROPERTY(QString AAFPath READ AAFPathQstr WRITE setAAFPath NOTIFY AAFPathChanged)
    Q_PROPERTY(DPPMetadataSettings* dppMetadata READ dppMetadata CONSTANT)
    Q_PROPERTY(QmlRecordMode recordMode READ recordMode WRITE setRecordMode NOTIFY recordModeChanged)
    Q_PROPERTY(bool recPause READ recPause NOTIFY recordModeChanged)

public:
    enum EncodedFrameSize { Normal = 0, Cropped = 1, Letterbox = 2 };
    Q_ENUM(EncodedFrameSize)
    enum XmlMode { No = 0, Msg = 1, Tessaray = 2, AS11Sidecar = 3, Vizuzore = 4, Doze = 5 };
    Q_ENUM(XmlMode)
    enum QmlCaptionsMode { NoCaptions = 0, StandardCaptions = 1, HBOCaptions = 2, AnalogToDigital = 3, VbiDump = 4 };
    Q_ENUM(QmlCaptionsMode)
    enum QmlRecordMode { NormalRecord = 0, PauseRecord = 1, SeekRecord = 2, InsertRecord = 3 };
    Q_ENUM(QmlRecordMode)

    // What the encoders and writers can make, asked before a quality or a wrapper is offered.
    // Start-up hands in their answers; a test left empty accepts everything.
    struct RecordableChoices {
        // The wrapping format's writer records the codec quality at that raster, rate and pixel
        // format.
        std::function<bool(TessarayWrapper wrapper, TessarayCodec codec, TessarayQuality quality,
                           TessarayResolution_t resolution, TessarayFramerate_t rate,
                           TessarayPixelFormat_t pixelFormat)>
            writerCarries;
        // The codec's encoder codes the quality from pictures of this input.
        std::function<bool(TessarayCodec codec, TessarayQuality quality, TessarayResolution_t resolution,
                           TessarayFramerate_t rate, TessarayPixelFormat_t pixelFormat)>
            encodes;
    };
    static void setRecordableChoices(RecordableChoices choices);

    EncodeSettings(InputSettings* input, const EncoderDescriptor& descriptor, QObject* parent);
    ~EncodeSettings() override;

    const EncoderDescriptor& descriptor() const { return m_descriptor; }
    InputSettings* input() const { return m_input; }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    const std::string& encoderName() const { return m_encoderName; }
    QString encoderNameQstr() const { return QString::fromStdString(m_encoderName); }
    const std::string& profile() const { return m_descriptor.profile; }
    QString profileQstr() const { return QString::fromStdString(m_descriptor.profile); }
    QString shortProfileQstr() const { return QString::fromStdString(m_descriptor.shortProfile); }
    QString name() const;

    QObject* codecs() const { return m_codecModel; }
    QObject* qualities() const { return m_qualityModel; }
    QObject* wrappers() const { return m_wrapperModel; }
    QString codec() const;
    QString shortCodec() const;
    QString shortQuality() const;
    QString wrapper() const;
    QString shortWrapper() const;
    QString audioType() const;

    // The choices; -1 for none.
    int32_t activeCodec() const { return m_activeCodec; }
    int32_t activeQuality() const { return m_activeQuality; }
    int32_t activeWrapper() const { return m_activeWrapper; }
    // The converter resolution in effect: the stored one while the list offers it (or is
    // empty), else the list's first entry.
    int32_t activeConverterResolution() const;
    const std::vector<int32_t>& supportedCodecs() const { return m_codecs; }
    const std::vector<int32_t>& supportedConverterResolutions() const { return m_converterResolutions; }
    const std::vector<int32_t>& supportedQualities() const { return m_qualities; }
    const std::vector<int32_t>& supportedWrappers() const { return m_wrappers; }
    // Each takes a code only when its list offers it (the codec also only on a master for
    // "avcintra" and "xavc"; -1 as quality only while no quality is offered) and it differs.
    void setActiveCodec(int32_t code);
    void setActiveQuality(int32_t code);
    void setActiveWrapper(int32_t code);
    // Whether the wrapper carries the active codec and quality with the present input and the
    // system has a writer for it.
    bool isWrapperSupported(int32_t code) const;

    int segmentModeInt() const { return m_segmentMode; }
    void setSegmentModeInt(int mode);
    uint segmentDuration() const { return m_segmentDuration; }
    // Stores the larger of `frames` and 30 seconds of the input's frames.
    void setSegmentDuration(uint frames);
    bool isSegmentLimitMode() const { return m_segmentLimitMode; }
    void setSegmentLimitMode(bool limited);
    uint segmentLimit() const { return m_segmentLimit; }
    void setSegmentLimit(uint limit);

    XmlMode generateXML() const { return m_generateXML; }
    void setGenerateXML(XmlMode mode);
    bool overrideXMLPath() const { return m_overrideXMLPath; }
    void setOverrideXMLPath(bool override);
    const std::string& XMLPath() const { return m_XMLPath; }
    QString XMLPathQstr() const { return QString::fromStdString(m_XMLPath); }
    void setXMLPath(const std::string& path);

    int KMLMode() const { return m_KMLMode; }
    void setKMLMode(int mode);
    bool writeKMLModeBool() const { return m_KMLMode != 0; }
    void setWriteKMLModeBool(bool write) { setKMLMode(write ? 1 : 0); }
    uint KMLInterval() const { return m_KMLInterval; }
    void setKMLInterval(uint frames);
    bool overrideKMLPath() const { return m_overrideKMLPath; }
    void setOverrideKMLPath(bool override);
    const std::string& KMLPath() const { return m_KMLPath; }
    void setKMLPath(const std::string& path);

    bool isCBR() const { return m_CBR; }
    void setCBR(bool cbr);
    bool letterbox() const { return m_letterbox; }
    void setLetterbox(bool letterbox);
    bool anamorphic() const { return m_anamorphic; }
    void setAnamorphic(bool anamorphic);

    // The property: NoCaptions while pausing or seeking, when a write is ignored.
    QmlCaptionsMode closedCaptions() const;
    void setClosedCaptions(QmlCaptionsMode mode);
    // The stored mode, written without the record-mode mask (the files go through here).
    QmlCaptionsMode captionsMode() const { return m_captionsMode; }
    void setCaptionsMode(QmlCaptionsMode mode);
    int CCLine() const { return m_CCLine; }
    void setCCLine(int line);
    bool bigEndianType() const { return m_bigEndianType; }
    void setBigEndianType(bool bigEndian);
    bool isTopFirst() const { return m_isTopFirst; }
    void setTopFirst(bool topFirst);
    bool ewcEnabled() const { return m_ewcEnabled; }
    void setEwcEnabled(bool enabled);
    bool multiResCheckIn() const { return m_multiResCheckIn; }
    void setMultiResCheckIn(bool enabled);

    int frameSizeScale() const { return m_descriptor.frameSizeScale; }
    EncodedFrameSize frameSizeType() const { return m_frameSizeType; }
    void setFrameSizeType(EncodedFrameSize type);
    bool useMxfClipFolders() const { return m_useMxfClipFolders; }
    void setUseMxfClipFolders(bool use);
    bool useHighFPS() const { return m_useHighFPS; }
    void setUseHighFPS(bool use);

    bool overrideAAFPath() const { return m_overrideAAFPath; }
    void setOverrideAAFPath(bool override);
    const std::string& AAFPath() const { return m_AAFPath; }
    QString AAFPathQstr() const { return QString::fromStdString(m_AAFPath); }
    // A new path also switches the override on.
    void setAAFPath(const std::string& path);
    void setAAFPath(const QString& path) { setAAFPath(path.toStdString()); }

    DPPMetadataSettings* dppMetadata() const { return m_dppMetadata; }

    QmlRecordMode recordMode() const { return m_recordMode; }
    // A change into or out of InsertRecord rebuilds the codecs first.
    void setRecordMode(QmlRecordMode mode);
    bool recPause() const { return m_recordMode == PauseRecord || m_recordMode == SeekRecord; }

    // The offer for a proxy's LUT burn-in switch: every proxy, and other encoders on a VJ
    // machine configured "single".
    Q_INVOKABLE bool isLutBurnAvailable() const;

    // The JSON form, one element of the project's "encode" array. Codes go through their
    // setters, so a stored quality or wrapper is taken only when the lists rebuilt for the
    // codec read before it offer it; a key that is absent leaves most values alone.
    template <class V>
    void visitAttributes(V& v)
    {
        const auto code = [this](int32_t EncodeSettings::*member, void (EncodeSettings::*set)(int32_t),
                                 const EnumNameTable& table) {
            return codeThroughSetter([this, member] { return this->*member; },
                                     [this, set](int32_t value) { (this->*set)(value); }, table);
        };
        const auto accessor = [&v, this](const char* key, auto member, auto set, auto fallback) {
            v.accessorAttribute(
                key, [this, member] { return this->*member; }, [this, set](auto value) { (this->*set)(value); },
                fallback);
        };
        v.propertyAttribute("enabled", false);
        accessor("encoderName", &EncodeSettings::m_encoderName, &EncodeSettings::setEncoderName, m_encoderName);
        v.optionalAttribute("activeCodec", code(&EncodeSettings::m_activeCodec, &EncodeSettings::setActiveCodec,
                                                codecNames));
        v.optionalAttribute("activeQuality", code(&EncodeSettings::m_activeQuality,
                                                  &EncodeSettings::setActiveQuality, qualityNames));
        v.optionalAttribute("activeWrapper", code(&EncodeSettings::m_activeWrapper,
                                                  &EncodeSettings::setActiveWrapper, wrapperNames));
        v.optionalAttribute("segmentMode", code(&EncodeSettings::m_segmentMode, &EncodeSettings::setSegmentModeInt,
                                                segmentRecordModeNames));
        v.propertyAttribute("segmentDuration", 0u);
        accessor("generateXMLMode", &EncodeSettings::m_generateXML, &EncodeSettings::setGenerateXML, m_generateXML);
        accessor("overrideXMLPath", &EncodeSettings::m_overrideXMLPath, &EncodeSettings::setOverrideXMLPath, false);
        accessor("XMLPath", &EncodeSettings::m_XMLPath, &EncodeSettings::setXMLPath, std::string());
        v.optionalAttribute("writeKMLMode",
                            code(&EncodeSettings::m_KMLMode, &EncodeSettings::setKMLMode, kmlModeNames));
        accessor("KMLInterval", &EncodeSettings::m_KMLInterval, &EncodeSettings::setKMLInterval, 0u);
        accessor("overrideKMLPath", &EncodeSettings::m_overrideKMLPath, &EncodeSettings::setOverrideKMLPath, false);
        accessor("KMLPath", &EncodeSettings::m_KMLPath, &EncodeSettings::setKMLPath, std::string());
        accessor("isCBR", &EncodeSettings::m_CBR, &EncodeSettings::setCBR, false);
        accessor("anamorphic", &EncodeSettings::m_anamorphic, &EncodeSettings::setAnamorphic, false);
        accessor("captionsMode", &EncodeSettings::m_captionsMode, &EncodeSettings::setCaptionsMode, NoCaptions);
        accessor("CCLine", &EncodeSettings::m_CCLine, &EncodeSettings::setCCLine, 21);
        accessor("frameSizeType", &EncodeSettings::m_frameSizeType, &EncodeSettings::setFrameSizeType,
                 m_frameSizeType);
        accessor("useMxfClipFolders", &EncodeSettings::m_useMxfClipFolders, &EncodeSettings::setUseMxfClipFolders,
                 m_useMxfClipFolders);
        accessor("isTopFirst", &EncodeSettings::m_isTopFirst, &EncodeSettings::setTopFirst, true);
        accessor("ewcEnabled", &EncodeSettings::m_ewcEnabled, &EncodeSettings::setEwcEnabled, false);
        accessor("multiResCheckIn", &EncodeSettings::m_multiResCheckIn, &EncodeSettings::setMultiResCheckIn, false);
        accessor("overrideAAFPath", &EncodeSettings::m_overrideAAFPath, &EncodeSettings::setOverrideAAFPath, false);
        v.accessorAttribute(
            "AAFPath", [this] { return m_AAFPath; }, [this](const std::string& path) { setAAFPath(path); },
            std::string());
        v.attribute("DPPMetadata", m_dppMetadata, QJsonObject());
        accessor("recordMode", &EncodeSettings::m_recordMode, &EncodeSettings::setRecordMode, m_recordMode);
    }

    // The legacy project's "encode" element (its "index" is the project's). Reading matches
    // names in any letter case, falls back quietly on malformed values and reports nothing.
    void readXml(pugi::xml_node encode);
    void writeXml(pugi::xml_node encode) const;

public slots:
    void setEncoderNameQstr(const QString& name) { setEncoderName(name.toStdString()); }
    void setEncoderName(const std::string& name);
    void setXMLPathQstr(const QString& path) { setXMLPath(path.toStdString()); }
    void setKMLPathQstr(const QString& path) { setKMLPath(path.toStdString()); }
    // Whether the active wrapper carries that many sound channels.
    bool isValidNumAudioChannels(int numChannels) const;
    bool isInsertAvailable() const { return true; }

    // The rebuilds of the four lists; the owner runs initCodecs once all encoders exist.
    void initCodecs();
    void initConverterResolutions();
    void initQualities();
    void initWrappers();
    // Raises a duration that a faster input rate has put below its minimum.
    void refreshSegmentDuration() { setSegmentDuration(m_segmentDuration); }

signals:
    void settingsChanged();
    void enabledChanged();
    void encoderNameChanged();
    void profileChanged();
    void nameChanged();
    void supportedCodecsChanged();
    void activeCodecChanged();
    void supportedConverterResolutionsChanged();
    void activeConverterResolutionChanged();
    void supportedQualitiesChanged();
    void activeQualityChanged();
    void supportedWrappersChanged();
    void activeWrapperChanged();
    void segmentChanged();
    void segmentLimitModeChanged();
    void segmentLimitChanged();
    void generateXMLChanged();
    void XMLPathChanged();
    void writeKMLChanged();
    void KMLPathChanged();
    void CBRChanged();
    void letterboxChanged();
    void anamorphicChanged();
    void closedCaptionsChanged();
    void frameSizeTypeChanged();
    void useMxfClipFoldersChanged();
    void useHighFPSChanged();
    void AAFPathChanged();
    void recordModeChanged();
    void isBigEndianTypeChanged();
    void isTopFirstChanged();
    void CCLineChanged();
    void ewcEnabledChanged();
    void multiResCheckInChanged();

private slots:
    void onFrameSizeTypeChanged();
    void update4KProfile();
    void onInputSettingsChanged();

private:
    void connectReactions();
    void connectSummaryRelays();
    // The input's resolution, or the converter resolution of a scaled encoder.
    int32_t resolutionInEffect() const;
    // The qualities this encoder offers for `codec` with the present input.
    std::vector<int32_t> offeredQualities(int32_t codec) const;
    // The quality that replaces an active one no longer offered; -1 when none is.
    int32_t fallbackQuality() const;
    bool acceptsQuality(int32_t codec, int32_t quality) const;
    // Whether `wrapper` carries `codec` at `quality` with the present input and is writable.
    bool carries(int32_t wrapper, int32_t codec, int32_t quality) const;
    void followJournal();

    InputSettings* m_input;
    EncoderDescriptor m_descriptor;
    bool m_enabled = true;
    std::string m_encoderName;
    int32_t m_activeCodec = -1;
    int32_t m_activeConverterResolution = -1;
    int32_t m_activeQuality = -1;
    int32_t m_activeWrapper = -1;
    std::vector<int32_t> m_codecs;
    std::vector<int32_t> m_converterResolutions;
    std::vector<int32_t> m_qualities;
    std::vector<int32_t> m_wrappers;
    int32_t m_segmentMode = 0;
    uint m_segmentDuration = 0;
    bool m_segmentLimitMode = false;
    uint m_segmentLimit = 0;
    XmlMode m_generateXML = No;
    bool m_overrideXMLPath = false;
    std::string m_XMLPath;
    int32_t m_KMLMode = 0;
    uint m_KMLInterval = 1000;
    bool m_overrideKMLPath = false;
    std::string m_KMLPath;
    bool m_CBR = false;
    bool m_letterbox = false;
    bool m_anamorphic = false;
    QmlCaptionsMode m_captionsMode = NoCaptions;
    EncodedFrameSize m_frameSizeType = Normal;
    bool m_useMxfClipFolders = false;
    bool m_useHighFPS = false;
    bool m_overrideAAFPath = false;
    std::string m_AAFPath;
    QmlRecordMode m_recordMode = NormalRecord;
    bool m_bigEndianType = false;
    bool m_isTopFirst = true;
    int m_CCLine = 21;
    bool m_ewcEnabled = false;
    bool m_multiResCheckIn = false;
    DPPMetadataSettings* m_dppMetadata;
    ChoiceListModel* m_codecModel;
    ChoiceListModel* m_qualityModel;
    ChoiceListModel* m_wrapperModel;
};

template <>
struct EnumNames<EncodeSettings::XmlMode> {
    static const EnumNameTable& table() { return xmlModeNames; }
};
template <>
struct EnumNames<EncodeSettings::QmlCaptionsMode> {
    static const EnumNameTable& table() { return captionsModeNames; }
};
template <>
struct EnumNames<EncodeSettings::EncodedFrameSize> {
    static const EnumNameTable& table() { return encodedFrameSizeNames; }
};
template <>
struct EnumNames<EncodeSettings::QmlRecordMode> {
    static const EnumNameTable& table() { return recordModeNames; }
};
