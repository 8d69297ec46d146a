#pragma once
// The settings of one recorder channel inside the project: its own values (input name and
// label, COM port, preroll, longest MOV clip, 4:4:4 output, playlist behaviours, upconvert,
// GOP timecode, E-E mode after record, RGB video ranges, record timecode offset) and the
// children it owns: per encoder an audio routing, a drive assignment, a burn-in and a LUT burn
// object, per channel the preview overlays, the character output, the remote control, the
// playout and playthrough audio routings and the still-image capture settings. The encoders
// are fixed when the channel is made; element k of each per-encoder list belongs to encoder k,
// whose wrapper and codec its audio routing follows, as every routing follows the input's
// active audio input.
//
// Every change ends in settingsChanged (the project is saved) and, where it alters how the
// channel records, also in recordParamsNeedUpdate. BFCharOut is a machine preference kept in
// prefs.ini and belongs to neither stored form; the playlist behaviours, upconvert mode, GOP
// timecode, E-E mode and the playout and playthrough routings are kept only in the legacy XML
// form.

#include "settings/AudioRoutingSettings.h"
#include "settings/BurnInSettings.h"
#include "settings/CharacterOutputSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/ImageCaptureSettings.h"
#include "settings/JsonCodeSetter.h"
#include "settings/JsonContainers.h"
#include "settings/LoadChecks.h"
#include "settings/LutBurnSettings.h"
#include "settings/OverlaySettings.h"
#include "settings/PlaybackAudioRoutingModel.h"
#include "settings/RemoteCtrlSettings.h"
#include "utils/TessarayTimecode.h"

#include <pugixml.hpp>

#include <QObject>
#include <QString>
#include <QTime>

#include <cstdint>
#include <string>
#include <vector>

class EncodeSettings;
class InputSettings;

class ChannelSpecificSettings : public QObject {
    Q_OBJECT
public:
    enum _444Output { SingleLink = 0, DualLinkA = 1, DualLinkB = 2 };
    Q_ENUM(_444Output)
    enum PlaylistPlayBehavior { StopAtCurrent = 0, StopAtNext = 1, Continuous = 2, Default = 1 };
    Q_ENUM(PlaylistPlayBehavior)
    enum PlaylistCueBehavior { CueEndOfCurrent = 0, CueStartOfNext = 1, CueDefault = 1 };
    Q_ENUM(PlaylistCueBehavior)
    enum UpconvertMode { Off = 0, Anamorphic = 1, Pillar = 2 };
    Q_ENUM(UpconvertMode)
    enum InOutRange { CGR = 0, SMPTE = 1 };
    Q_ENUM(InOutRange)

private:
    Q_PROPERTY(RemoteCtrlSettings* remoteCtrl READ remoteCtrl CONSTANT)
    Q_PROPERTY(QString inputName READ inputName WRITE setInputName NOTIFY inputNameChanged)
    Q_PROPERTY(QString inputLabel READ inputLabel WRITE setInputLabel NOTIFY inputLabelChanged)
    Q_PROPERTY(_444Output _444output READ output444 WRITE set444Output NOTIFY _444outputChanged)
    Q_PROPERTY(uint preroll READ preroll WRITE setPreroll NOTIFY prerollChanged)
    Q_PROPERTY(QString maxH264Duration READ maxH264Duration WRITE setMaxH264Duration NOTIFY maxH264DurationChanged)
    Q_PROPERTY(int playlistPlayBehavior READ playlistPlayBehavior WRITE setPlaylistPlayBehavior NOTIFY
                   playlistPlayBehaviorChanged)
    Q_PROPERTY(int playlistCueBehavior READ playlistCueBehavior WRITE setPlaylistCueBehavior NOTIFY
                   playlistCueBehaviorChanged)
    Q_PROPERTY(bool upconvert READ upconvert NOTIFY upconvertChanged)
    Q_PROPERTY(int upconvertMode READ upconvertMode WRITE setUpconvertMode NOTIFY upconvertChanged)
    Q_PROPERTY(bool useGOPTimecode READ useGOPTimecode WRITE setUseGOPTimecode NOTIFY useGOPTimecodeChanged)
    Q_PROPERTY(bool EEModeAfterRecord READ EEModeAfterRecord WRITE setEEModeAfterRecord NOTIFY
                   EEModeAfterRecordChanged)
    Q_PROPERTY(bool recTCOffsetEnabled READ recTCOffsetEnabled WRITE setRecTCOffsetEnabled NOTIFY recTCOffsetChanged)
    Q_PROPERTY(QString recTCOffset READ recTCOffset WRITE setRecTCOffset NOTIFY recTCOffsetChanged)
    Q_PROPERTY(bool recTCOffsetNegative READ recTCOffsetNegative WRITE setRecTCOffsetNegative NOTIFY
                   recTCOffsetChanged)
    Q_PROPERTY(OverlaySettings* overlay READ overlay CONSTANT)
    Q_PROPERTY(bool BFCharOut READ BFCharOut WRITE setBFCharOut NOTIFY BFCharOutChanged)
    Q_PROPERTY(int inputRange READ inputRange WRITE setInputRange NOTIFY inputRangeChanged)
    Q_PROPERTY(int outputRange READ outputRange WRITE setOutputRange NOTIFY outputRangeChanged)
    Q_PROPERTY(ImageCaptureSettings* imageCapture READ imageCapture CONSTANT)

public:
    // The highest COM port number the deck-emulation page offers; 0 is none.
    static constexpr uint32_t kMaxComPort = 99;

    // `channelIndex` counts from 0; the channel number in default names and keys is one more.
    // The input and the encoders must outlive the channel, and so must `drives` (not owned),
    // which offers the drives to record to; with none, no drive is offered.
    ChannelSpecificSettings(int channelIndex, InputSettings* input, const std::vector<EncodeSettings*>& encoders,
                            QObject* parent, DriveList* drives = nullptr);
    ~ChannelSpecificSettings() override;

    int channelIndex() const { return m_channelIndex; }
    int channelNumber() const { return m_channelIndex + 1; }

    QString inputName() const { return QString::fromStdString(m_inputName); }
    const std::string& inputNameText() const { return m_inputName; }
    // An empty text stands for "input<number>" (and "label<number>").
    void setInputName(const std::string& text);
    void setInputName(const QString& text) { setInputName(text.toStdString()); }
    QString inputLabel() const { return QString::fromStdString(m_inputLabel); }
    const std::string& inputLabelText() const { return m_inputLabel; }
    void setInputLabel(const std::string& text);
    void setInputLabel(const QString& text) { setInputLabel(text.toStdString()); }

    uint32_t comPort() const { return m_comPort; }
    void setComPort(uint32_t port);
    uint32_t preroll() const { return m_preroll; } // seconds
    void setPreroll(uint32_t seconds);
    // The longest MOV clip as "hh:mm"; empty while the stored time is invalid.
    QString maxH264Duration() const { return m_maxH264Duration.toString(QStringLiteral("hh:mm")); }
    // A text that is not "hh:mm" stores an invalid time.
    void setMaxH264Duration(const QString& text);
    // "hh:mm:00:00", the timecode text the capture side takes as the longest clip.
    QString maxH264DurationTimecode() const { return maxH264Duration() + QLatin1String(":00:00"); }

    _444Output output444() const { return m_444output; }
    void set444Output(_444Output mode);
    int playlistPlayBehavior() const { return m_playlistPlayBehavior; }
    void setPlaylistPlayBehavior(int behavior);
    int playlistCueBehavior() const { return m_playlistCueBehavior; }
    void setPlaylistCueBehavior(int behavior);
    bool upconvert() const { return m_upconvertMode != Off; }
    int upconvertMode() const { return m_upconvertMode; }
    void setUpconvertMode(int mode);
    bool useGOPTimecode() const { return m_useGOPTimecode; }
    void setUseGOPTimecode(bool use);
    bool EEModeAfterRecord() const { return m_EEModeAfterRecord; }
    void setEEModeAfterRecord(bool ee);
    int inputRange() const { return m_inputRange; }
    void setInputRange(int range);
    int outputRange() const { return m_outputRange; }
    void setOutputRange(int range);

    // The record side applies the offset: subtracted when negative, zero while disabled.
    bool recTCOffsetEnabled() const { return m_recTCOffsetEnabled; }
    void setRecTCOffsetEnabled(bool enabled);
    bool recTCOffsetNegative() const { return m_recTCOffsetNegative; }
    void setRecTCOffsetNegative(bool negative);
    QString recTCOffset() const { return QString::fromStdString(m_recTCOffset.toString()); }
    std::string recTCOffsetText() const { return m_recTCOffset.toString(); }
    // A text that is not a timecode gives 00:00:00:00.
    void setRecTCOffset(const QString& text);
    // Equal values change nothing, judged in the stored value's mode: a plain timecode by its
    // four numbers (not its drop flag), an IRIG one by its date, a time-mode one by its seconds.
    void setRecTCOffsetValue(const TessarayTimecodeValue& value);
    TessarayTimecodeValue recTCOffsetValue() const { return m_recTCOffset.value(); }

    // prefs.ini "bf_char_out_<number>", not part of the project.
    bool BFCharOut() const;
    void setBFCharOut(bool on);

    OverlaySettings* overlay() const { return m_overlay; }
    RemoteCtrlSettings* remoteCtrl() const { return m_remoteCtrl; }
    ImageCaptureSettings* imageCapture() const { return m_imageCapture; }
    size_t encoderCount() const { return m_audioRouting.size(); }

    template <class V>
    void visitAttributes(V& v)
    {
        // Absent keys with a fallback of the current value stay as they are.
        v.accessorAttribute(
            "inputName", [this] { return m_inputName; }, [this](const std::string& t) { setInputName(t); },
            std::string());
        v.accessorAttribute(
            "inputLabel", [this] { return m_inputLabel; }, [this](const std::string& t) { setInputLabel(t); },
            std::string());
        v.accessorAttribute(
            "comPort", [this] { return m_comPort; }, [this](uint32_t port) {
                if (acceptLoadedValues("comPort", port, 0, kMaxComPort))
                    setComPort(port);
            },
            0u);
        v.accessorAttribute(
            "preroll", [this] { return m_preroll; }, [this](uint32_t seconds) { setPreroll(seconds); }, m_preroll);
        v.optionalAttribute("_444output",
                            codeThroughSetter([this] { return m_444output; },
                                              [this](int32_t mode) { set444Output(_444Output(mode)); },
                                              output444Names));
        v.accessorAttribute(
            "maxH264Duration", [this] { return maxH264Duration(); },
            [this](const QString& text) { setMaxH264Duration(text); }, maxH264Duration());
        v.accessorAttribute(
            "inputRange", [this] { return m_inputRange; }, [this](int32_t range) { setInputRange(range); },
            m_inputRange);
        v.accessorAttribute(
            "outputRange", [this] { return m_outputRange; }, [this](int32_t range) { setOutputRange(range); },
            m_outputRange);
        // Missing lists fail the read ("Array expected"): a channel holds them from its start.
        v.attribute("audioRouting", m_audioRouting, QJsonValue());
        v.attribute("driveAssignments", m_driveAssignments, QJsonValue());
        v.attribute("burnIn", m_burnIn, QJsonValue());
        v.attribute("lutBurn", m_lutBurn, QJsonValue());
        v.attribute("imageCapture", m_imageCapture, QJsonObject());
        // A missing overlay object fails the read, and leaves the guides at their defaults.
        v.attribute("overlay", m_overlay, QJsonValue());
        v.attribute("charOut", m_charOut, QJsonValue()); // missing: the read fails
        v.attribute("remoteCtrl", m_remoteCtrl, QJsonValue()); // missing: the read fails
        v.accessorAttribute(
            "recTCOffsetEnabled", [this] { return m_recTCOffsetEnabled; },
            [this](bool enabled) { setRecTCOffsetEnabled(enabled); }, m_recTCOffsetEnabled);
        v.accessorAttribute(
            "recTCOffsetNegative", [this] { return m_recTCOffsetNegative; },
            [this](bool negative) { setRecTCOffsetNegative(negative); }, m_recTCOffsetNegative);
        v.accessorAttribute(
            "recTCOffsetString", [this] { return recTCOffset(); },
            [this](const QString& text) { loadRecTCOffset("recTCOffsetString", text); }, recTCOffset());
    }

    // The project's "channel" element; missing elements and texts that are no number leave
    // values at 0 or off as listed with each.
    void readXml(pugi::xml_node element);
    void writeXml(pugi::xml_node element) const;

public slots:
    // Null past the end of the list.
    AudioRoutingSettings* audioRouting(size_t index) const { return itemOrNull(m_audioRouting, index); }
    DriveAssignmentSettings* driveAssignments(size_t index) const { return itemOrNull(m_driveAssignments, index); }
    BurnInSettings* burnIn(size_t index) const { return itemOrNull(m_burnIn, index); }
    LutBurnSettings* lutBurn(size_t index) const { return itemOrNull(m_lutBurn, index); }
    CharacterOutputSettings* charOut() const { return m_charOut; }
    PlaybackAudioRoutingModel* playbackAudioRouting() const { return m_playbackAudioRouting; }
    PlaybackAudioRoutingModel* playthroughAudioRouting() const { return m_playthroughAudioRouting; }
    // "CGR" for 0, "SMPTE" for 1, empty otherwise; only exactly "CGR" reads back as 0.
    QString rangeToString(int val) const;
    int stringToRange(const QString& val) const { return val == QLatin1String("CGR") ? CGR : SMPTE; }

signals:
    void settingsChanged();
    void recordParamsNeedUpdate();
    void inputNameChanged();
    void inputLabelChanged();
    void comPortChanged();
    void prerollChanged();
    void maxH264DurationChanged();
    void _444outputChanged();
    void audioRoutingDataChanged();
    void playbackAudioRoutingDataChanged();
    void playthroughAudioRoutingDataChanged();
    void driveInfoChanged();
    void lowPrimaryDiskSpace();
    void lowSecondaryDiskSpace();
    void playlistPlayBehaviorChanged(int newValue);
    void playlistCueBehaviorChanged(int newValue);
    void upconvertChanged();
    void useGOPTimecodeChanged(bool gop);
    void EEModeAfterRecordChanged();
    void recTCOffsetChanged();
    void BFCharOutChanged();
    void inputRangeChanged();
    void outputRangeChanged();

private slots:
    // The first two encoders' routing feeds the master and proxy audio level meters of the
    // character output.
    void onAudioRoutingDataChanged();
    // The playout routing feeds the playback audio level meter.
    void onPlaybackAudioRoutingDataChanged();

private:
    // A file's offset text, taken only when it is a timecode below 24 hours: an offset of a
    // day or more would carry the recorded timecode past midnight, below zero when subtracted.
    void loadRecTCOffset(const char* key, const QString& text);
    // The routing takes the input's audio input and the encoder's wrapper and codec now and at
    // each of their changes.
    static void followInputAndEncoder(AudioRoutingSettings* routing, InputSettings* input, EncodeSettings* encoder);
    // The drive status objects the assignment shows: a refresh of either is a drive info
    // change, and a drive running short of space is announced for its role.
    void relayDriveStatus(DriveAssignmentSettings* drives);
    template <class T>
    static T* itemOrNull(const std::vector<T*>& list, size_t index)
    {
        return index < list.size() ? list[index] : nullptr;
    }
    void saveAndUpdateRecording();
    void setDefaultableName(std::string& field, const std::string& text, const char* stem,
                            void (ChannelSpecificSettings::*changed)());

    int m_channelIndex;
    std::string m_inputName;
    std::string m_inputLabel;
    uint32_t m_comPort = 0;
    uint32_t m_preroll = 5;
    QTime m_maxH264Duration{8, 0};
    _444Output m_444output = SingleLink;
    int m_playlistPlayBehavior = StopAtNext;
    int m_playlistCueBehavior = CueStartOfNext;
    int m_upconvertMode = Off;
    bool m_useGOPTimecode = false;
    bool m_EEModeAfterRecord = false;
    int m_inputRange = CGR;
    int m_outputRange = SMPTE;
    std::vector<AudioRoutingSettings*> m_audioRouting;
    std::vector<DriveAssignmentSettings*> m_driveAssignments;
    std::vector<BurnInSettings*> m_burnIn;
    std::vector<LutBurnSettings*> m_lutBurn;
    OverlaySettings* m_overlay;
    CharacterOutputSettings* m_charOut;
    RemoteCtrlSettings* m_remoteCtrl;
    PlaybackAudioRoutingModel* m_playbackAudioRouting;
    PlaybackAudioRoutingModel* m_playthroughAudioRouting;
    ImageCaptureSettings* m_imageCapture;
    bool m_recTCOffsetEnabled = false;
    bool m_recTCOffsetNegative = false;
    TessarayTimecode m_recTCOffset;
};
