#pragma once
// The root of one project's settings: the project-wide values (crew fields, timecode source,
// locks, user audio labels, naming switches), the channel's input, the recording automation
// (whose timecode source the project's own follows), the encoders with their name templates,
// the channels' settings and the lists it owns (wildcards, scenes, user lists, keyword lists,
// logger switches). Children are made once and never replaced, so pointers to
// them stay valid; loading a project changes their contents only. The first encoder leads:
// its segmenting and record mode, and the first name template's tape id, are copied into the
// others.
//
// Every change anywhere in the tree ends in one `settingsChanged` per pass of the event loop
// (the interface saves the project file on it) and, where the record side cares, in
// `recordParamsNeedUpdate`.

#include "buffers/TimecodeSource.h"
#include "settings/AudioLabelsXml.h"
#include "settings/AutomationSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DeckEmulationSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/EncoderDescriptor.h"
#include "settings/EncoderLayouts.h"
#include "settings/EnumNameTables.h"
#include "settings/GlobalKeywordsModel.h"
#include "settings/InputSettings.h"
#include "settings/InterplaySettings.h"
#include "settings/JsonAttributes.h"
#include "settings/JsonContainers.h"
#include "settings/LoggerSettings.h"
#include "settings/NameTemplateSettings.h"
#include "settings/SceneModel.h"
#include "settings/TimecodeSourceMetaType.h"
#include "settings/UserListModel.h"
#include "settings/WildcardSettings.h"
#include "utils/AudioLabel.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <string>
#include <vector>

class ProjectSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(bool allowSpaces READ allowSpaces WRITE setAllowSpaces NOTIFY allowSpacesChanged)
    Q_PROPERTY(bool sameTemplatesForAllEncoders READ sameTemplatesForAllEncoders WRITE
                   setSameTemplatesForAllEncoders NOTIFY sameTemplatesForAllEncodersChanged)
    Q_PROPERTY(WildcardSettings* wildcards READ wildcards CONSTANT)
    Q_PROPERTY(InputSettings* input READ input CONSTANT)
    Q_PROPERTY(AutomationSettings* automation READ automation CONSTANT)
    Q_PROPERTY(AudioLabelList userAudioLabels READ userAudioLabels WRITE setUserAudioLabels NOTIFY
                   userAudioLabelsChanged)
    Q_PROPERTY(DeckEmulationSettings* deckEmulationModeSettings READ deckEmulationModeSettings CONSTANT)
    Q_PROPERTY(InterplaySettings* interplaySettings READ interplaySettings CONSTANT)
    Q_PROPERTY(QString director READ director WRITE setDirector NOTIFY metadataChanged)
    Q_PROPERTY(QString dp READ dp WRITE setDp NOTIFY metadataChanged)
    Q_PROPERTY(QString producer READ producer WRITE setProducer NOTIFY metadataChanged)
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY metadataChanged)
    Q_PROPERTY(TimecodeSource tcSource READ tcSource WRITE setTcSource NOTIFY tcSourceChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY lockChanged)
    Q_PROPERTY(bool recordLock READ recordLock NOTIFY lockChanged)
    Q_PROPERTY(bool userLock READ userLock WRITE setUserLock NOTIFY userLockChanged)

public:
    static constexpr int UserListCount = 3;
    static constexpr size_t DefaultEncoderCount = 2;
    static constexpr int DefaultChannelCount = 8;

    // One encoder per descriptor, in order; they fix the name templates and the per-encoder
    // lists of every channel. Channel i controls COM port `firstComPort` + i. `drives` (not
    // owned, outlives the project) offers the drives to record to; with none, none is offered.
    explicit ProjectSettings(const std::string& name = {}, QObject* parent = nullptr,
                             const std::vector<EncoderDescriptor>& encoders = genericEncoderLayout(DefaultEncoderCount),
                             int channelCount = DefaultChannelCount, DriveList* drives = nullptr,
                             uint32_t firstComPort = ::firstComPort(ProjectMachineFacts()),
                             const AutomationHost& automationHost = {});
    ~ProjectSettings() override;

    QString name() const { return QString::fromStdString(m_name); }
    const std::string& nameText() const { return m_name; }
    // The interface names the project when it loads or renames it.
    void setName(const std::string& name);

    bool allowSpaces() const { return m_allowSpaces; }
    void setAllowSpaces(bool allow);
    bool sameTemplatesForAllEncoders() const { return m_sameTemplatesForAllEncoders; }
    void setSameTemplatesForAllEncoders(bool same);
    WildcardSettings* wildcards() const { return m_wildcards; }
    InputSettings* input() const { return m_input; }
    // Kept only in the legacy XML form, as the current model's name.
    DeckEmulationSettings* deckEmulationModeSettings() const { return m_deckEmulation; }
    AutomationSettings* automation() const { return m_automation; }
    InterplaySettings* interplaySettings() const { return m_interplay; }
    AudioLabelList userAudioLabels() const { return m_userAudioLabels; }
    void setUserAudioLabels(const AudioLabelList& labels);
    QString director() const { return m_director; }
    void setDirector(const QString& text) { setMetadata(m_director, text); }
    QString dp() const { return m_dp; }
    void setDp(const QString& text) { setMetadata(m_dp, text); }
    QString producer() const { return m_producer; }
    void setProducer(const QString& text) { setMetadata(m_producer, text); }
    QString location() const { return m_location; }
    void setLocation(const QString& text) { setMetadata(m_location, text); }
    TimecodeSource tcSource() const { return m_tcSource; }
    void setTcSource(TimecodeSource source);

    bool locked() const { return recordLock() || m_userLock; }
    bool recordLock() const { return m_recordLockCount > 0; }
    bool userLock() const { return m_userLock; }
    void setUserLock(bool lock);
    // The record side holds the lock while a channel records: the first hold and the release
    // of the last one emit lockChanged. A release without a hold is ignored.
    void raiseRecordLock();
    void lowerRecordLock();

    // The selected system keywords cut to their "%X" codes, then "," when there were any,
    // then the selected user keywords, all joined by ",": "%P,%E,Day1".
    std::string selectedKeywordsString() const;

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("userLock", false);
        v.propertyAttribute("director", "");
        v.propertyAttribute("dp", "");
        v.propertyAttribute("producer", "");
        v.propertyAttribute("location", "");
        v.attribute("scenes", m_scenes, QJsonObject());
        v.attribute("subScenes", m_subScenes, QJsonObject());
        v.attribute("systemKeywords", m_systemKeywords, QJsonArray());
        v.attribute("userKeywords", m_userKeywords, QJsonArray());
        v.attribute("wildcards", m_wildcards, QJsonArray());
        v.attribute("userLists", m_userLists, QJsonArray());
        v.attribute("input", m_input, QJsonObject());
        v.attribute("automation", m_automation, QJsonObject());
        v.attribute("interplaSettings", m_interplay, QJsonObject()); // spelt so in every project file
        v.propertyAttribute("tcSource", timecodeSourceNames, m_tcSource);
        v.attribute("logger", m_logger, QJsonObject());
        v.attribute("encode", m_encoders, QJsonArray());
        v.propertyAttribute("allowSpaces", true);
        v.propertyAttribute("sameTemplatesForAllEncoders", false);
        v.attribute("nameTemplates", m_nameTemplates, QJsonArray());
        v.attribute("channels", m_channels, QJsonArray());
        v.listPropertyAttribute("userAudioLabels", defaultUserAudioLabels(), defaultUserAudioLabels().size());
    }

    static AudioLabelList defaultUserAudioLabels();
    const std::vector<EncodeSettings*>& encoderList() const { return m_encoders; }
    const std::vector<NameTemplateSettings*>& nameTemplateList() const { return m_nameTemplates; }
    const std::vector<ChannelSpecificSettings*>& channelList() const { return m_channels; }

public slots:
    size_t numEncoders() const { return m_encoders.size(); }
    // Null past the end.
    EncodeSettings* encode(size_t index) const;
    // Takes over the other list's entries inside a model reset of the own list.
    void setWildcards(WildcardSettings* other);
    // Label `index` of the user audio labels; an index outside the list changes nothing.
    void setUserAudioLabel(int index, const QString& shortLabel, const QString& fullLabel);
    SceneModel* scenes() const { return m_scenes; }
    SceneModel* subScenes() const { return m_subScenes; }
    LoggerSettings* logger() const { return m_logger; }
    // Null for an index outside 0..2.
    UserListModel* userList(int index) const;
    GlobalKeywordsModel* systemKeywordsModel() const { return m_systemKeywords; }
    GlobalKeywordsModel* userKeywordsModel() const { return m_userKeywords; }
    int userListCount() const { return UserListCount; }
    // Null past the end.
    NameTemplateSettings* nameTemplates(size_t index) const;
    size_t numNameTemplates() const { return m_nameTemplates.size(); }
    // Channel 0 for an index past the end.
    ChannelSpecificSettings* channel(size_t index) const;
    size_t numChannels() const { return m_channels.size(); }
    // The other encoders take the first one's segment mode and duration.
    void updateSegmentRecord();
    // The other encoders take the first one's record mode.
    void updateRecordMode();
    // With a UHD input every encoder but the first records the cropped frame size.
    void updateFrameSizeTypes();
    // The other encoders take the first one's tape-id template.
    void updateTapeIds();
    // The project's timecode source follows the automation's.
    void updateTCSource();
    // Starts the coalescing timer: any number of calls in one pass give one settingsChanged.
    void emitSettingsChanged();
    // Every channel's burnt-in blocks get the font sizes that suit the input's line count,
    // over the sizes the user chose.
    void updateDefaultCharOutFontSize();

signals:
    void settingsChanged();
    void recordParamsNeedUpdate();
    void nameChanged();
    void allowSpacesChanged();
    void sameTemplatesForAllEncodersChanged();
    void encoderEnabledChanged();
    void encoderNameChanged();
    // Relayed from every channel's remote-control settings.
    void rs422ModeChanged();
    void tcpipModeChanged();
    void rs422AutoStatusChanged();
    void userAudioLabelsChanged();
    void metadataChanged();
    void tcSourceChanged();
    void lockChanged();
    void userLockChanged();

private:
    void setMetadata(QString& field, const QString& text);
    // A list model's edits all save; changed rows (and, for the keyword lists, added and
    // removed ones) also make the record side rebuild its parameters.
    void connectListModel(QAbstractItemModel* model, bool insertsAffectRecording);
    void recordParamsAndSave();
    void addEncodersAndTemplates(const std::vector<EncoderDescriptor>& encoders);
    void addChannels(int channelCount, DriveList* drives, uint32_t firstComPort);

    std::string m_name;
    bool m_allowSpaces = true;
    bool m_sameTemplatesForAllEncoders = false;
    WildcardSettings* m_wildcards;
    InputSettings* m_input;
    AutomationSettings* m_automation;
    LoggerSettings* m_logger;
    DeckEmulationSettings* m_deckEmulation;
    InterplaySettings* m_interplay;
    AudioLabelList m_userAudioLabels;
    SceneModel* m_scenes;
    SceneModel* m_subScenes;
    std::vector<UserListModel*> m_userLists;
    std::vector<EncodeSettings*> m_encoders;
    std::vector<NameTemplateSettings*> m_nameTemplates;
    std::vector<ChannelSpecificSettings*> m_channels;
    GlobalKeywordsModel* m_systemKeywords;
    GlobalKeywordsModel* m_userKeywords;
    TimecodeSource m_tcSource;
    QString m_director;
    QString m_dp;
    QString m_producer;
    QString m_location;
    int64_t m_recordLockCount = 0;
    bool m_userLock = false;
    QTimer* m_settingsChangedTimer;
};
