#pragma once
// A channel's input: connector, video standard, reference, audio input with its analog source,
// Dolby E, per-channel audio delays, HDR signalling, frame-drop behaviour, the preview aspect
// override and the built-in test-signal generator.
//
// The active video input, resolution, frame rate, pixel format, sync source and audio input are
// each chosen from a list rebuilt from the capabilities of the first video device (a code the
// card cannot take is never offered, and a setter refuses it). Two summary signals go out:
// settingsChanged (the project saves soon) and inputNeedUpdate (the channel re-opens its input).
// Construction builds the lists before those relays exist, so it emits neither.

#include "settings/ChoiceListModel.h"
#include "settings/EnumNameTables.h"
#include "settings/JsonCodeSetter.h"
#include "settings/AudioValueJson.h"
#include "settings/JsonContainers.h"
#include "settings/LoadChecks.h"

#include "utils/MediaCodes.h"

#include <pugixml.hpp>

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class InputSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* videoInputs READ videoInputs CONSTANT)
    Q_PROPERTY(QObject* resolutions READ resolutions CONSTANT)
    Q_PROPERTY(QObject* frameRates READ frameRates CONSTANT)
    Q_PROPERTY(QObject* pixelFormats READ pixelFormats CONSTANT)
    Q_PROPERTY(QObject* syncs READ syncs CONSTANT)
    Q_PROPERTY(QObject* audioInputs READ audioInputs CONSTANT)
    Q_PROPERTY(QString videoInput READ videoInput NOTIFY activeVideoInputChanged)
    Q_PROPERTY(QString resolution READ resolution NOTIFY activeResolutionChanged)
    Q_PROPERTY(bool interlaced READ interlaced NOTIFY activeResolutionChanged)
    Q_PROPERTY(int height READ height NOTIFY activeResolutionChanged)
    Q_PROPERTY(QString frameRate READ frameRate NOTIFY activeFrameRateChanged)
    Q_PROPERTY(int frameRateInt READ activeFrameRate NOTIFY activeFrameRateChanged)
    Q_PROPERTY(float frameRateFloat READ frameRateFloat NOTIFY activeFrameRateChanged)
    Q_PROPERTY(int timebase READ timebase NOTIFY activeFrameRateChanged)
    Q_PROPERTY(bool psf READ psf NOTIFY activeFrameRateChanged)
    Q_PROPERTY(QString pixelFormat READ pixelFormat NOTIFY activePixelFormatChanged)
    Q_PROPERTY(bool isRgb READ isRgb NOTIFY activePixelFormatChanged)
    Q_PROPERTY(QString shortPixelFormat READ shortPixelFormat NOTIFY activePixelFormatChanged)
    Q_PROPERTY(QString syncSource READ syncSource NOTIFY activeSyncSourceChanged)
    Q_PROPERTY(QString audioInputSource READ audioInputSource NOTIFY activeAudioInputChanged)
    Q_PROPERTY(int numAudioChannelsInt READ numAudioChannelsInt NOTIFY activeAudioInputChanged)
    Q_PROPERTY(bool analogAudioAvailable READ analogAudioAvailable NOTIFY supportedAudioInputsChanged)
    Q_PROPERTY(int analogAudioSource READ activeAnalogAudioSource WRITE setActiveAnalogAudioSource NOTIFY
                   activeAnalogAudioSourceChanged)
    Q_PROPERTY(bool dolbyEEnabled READ dolbyEEnabled WRITE setDolbyEEnabled NOTIFY dolbyEChanged)
    Q_PROPERTY(uint dolbyEMask READ dolbyEMask WRITE setDolbyEMask NOTIFY dolbyEChanged)
    Q_PROPERTY(FrameDropBehavior frameDropBehavior READ frameDropBehavior WRITE setFrameDropBehavior NOTIFY
                   frameDropBehaviorChanged)
    Q_PROPERTY(QString aspectRatio READ aspectRatio WRITE setAspectRatio NOTIFY aspectRatioChanged)
    Q_PROPERTY(bool enabledSignalGenerator READ enabledSignalGenerator WRITE setEnabledSignalGenerator NOTIFY
                   enabledSignalGeneratorChanged)
    Q_PROPERTY(QString audioFilePath READ audioFilePath WRITE setAudioFilePath NOTIFY audioFilePathChanged)
    Q_PROPERTY(QString pictureFilePath READ pictureFilePath WRITE setPictureFilePath NOTIFY pictureFilePathChanged)
    Q_PROPERTY(
        QString sequenceFilesPath READ sequenceFilesPath WRITE setSequenceFilesPath NOTIFY sequenceFilesPathChanged)
    Q_PROPERTY(int picture READ picture WRITE setPicture NOTIFY pictureChanged)
    Q_PROPERTY(bool enabledTone READ enabledTone WRITE setEnabledTone NOTIFY enabledToneChanged)
    Q_PROPERTY(bool dropFrame READ dropFrame WRITE setDropFrame NOTIFY dropFrameChanged)
    Q_PROPERTY(float duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(float frequency READ frequency WRITE setFrequency NOTIFY frequencyChanged)
    Q_PROPERTY(bool hdr READ hdr WRITE setHdr NOTIFY hdrChanged)
    Q_PROPERTY(bool hdrTransferPQ READ hdrTransferPQ WRITE setHdrTransferPQ NOTIFY hdrTransferPQChanged)
    Q_PROPERTY(bool hdrMatrixConst READ hdrMatrixConst WRITE setHdrMatrixConst NOTIFY hdrMatrixConstChanged)

public:
    enum FrameDropBehavior { DropStop = 0, DropIgnore = 1 };
    Q_ENUM(FrameDropBehavior)

    // The generator's tone, break and mute switches cover this many audio channels.
    static constexpr size_t kGeneratorChannels = 16;
    // Choosing an audio input gives the delay list exactly this many entries.
    static constexpr size_t kAudioDelayCount = 32;

    explicit InputSettings(QObject* parent = nullptr);

    QObject* videoInputs() const { return m_videoInputModel; }
    QObject* resolutions() const { return m_resolutionModel; }
    QObject* frameRates() const { return m_frameRateModel; }
    QObject* pixelFormats() const { return m_pixelFormatModel; }
    QObject* syncs() const { return m_syncModel; }
    QObject* audioInputs() const { return m_audioInputModel; }

    // Derived texts and numbers of the active codes.
    QString videoInput() const;
    QString resolution() const;
    bool interlaced() const;
    int height() const;
    QString frameRate() const;
    float frameRateFloat() const;
    int timebase() const;
    QString pixelFormat() const;
    bool isRgb() const;
    QString shortPixelFormat() const;
    QString syncSource() const;
    QString audioInputSource() const;
    int numAudioChannelsInt() const;
    bool analogAudioAvailable() const;

    // The active codes; -1 until chosen (the sync source starts at none, 0).
    int32_t activeVideoInput() const { return m_activeVideoInput; }
    int32_t activeResolution() const { return m_activeResolution; }
    int32_t activeFrameRate() const { return m_activeFrameRate; }
    bool psf() const { return m_psf; }
    int32_t activePixelFormat() const { return m_activePixelFormat; }
    int32_t activeSyncSource() const { return m_activeSyncSource; }
    int32_t activeAudioInput() const { return m_activeAudioInput; }
    int32_t activeAnalogAudioSource() const { return m_activeAnalogAudioSource; }

    // A code is taken only when its list offers it and it differs.
    void setActiveVideoInput(int32_t code);
    void setActiveResolution(int32_t code);
    // Taken when the input-parameter table knows (active resolution, code), whatever the list.
    void setActiveFrameRate(int32_t code);
    // Stores and announces the frame rate every time.
    void setPsf(bool psf);
    void setActivePixelFormat(int32_t code);
    void setActiveSyncSource(int32_t code);
    // Also gives the delay list exactly kAudioDelayCount entries.
    void setActiveAudioInput(int32_t code);
    // Taken when the code is at least 1 and the system's analog device of that code is present.
    void setActiveAnalogAudioSource(int32_t code);

    const std::vector<int32_t>& supportedVideoInputs() const { return m_videoInputs; }
    const std::vector<int32_t>& supportedResolutions() const { return m_resolutions; }
    const std::vector<int32_t>& supportedFrameRates() const { return m_frameRates; }
    const std::vector<int32_t>& supportedPixelFormats() const { return m_pixelFormats; }
    const std::vector<int32_t>& supportedSyncSources() const { return m_syncSources; }
    const std::vector<int32_t>& supportedAudioInputs() const { return m_audioInputSources; }
    const std::vector<int32_t>& supportedAnalogAudioSources() const { return m_analogSources; }
    static bool isAnalogAudioSourceAvailable(int32_t code);

    bool dolbyEEnabled() const { return m_dolbyEEnabled; }
    void setDolbyEEnabled(bool enabled);
    uint dolbyEMask() const { return m_dolbyEMask; }
    void setDolbyEMask(uint mask);
    FrameDropBehavior frameDropBehavior() const { return m_frameDropBehavior; }
    void setFrameDropBehavior(FrameDropBehavior behavior);
    QString aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(const QString& aspectRatio);

    // The generator's setters store and announce every time, also an unchanged value.
    bool enabledSignalGenerator() const { return m_enabledSignalGenerator; }
    void setEnabledSignalGenerator(bool enabled);
    QString audioFilePath() const { return m_audioFilePath; }
    void setAudioFilePath(const QString& path);
    QString pictureFilePath() const { return m_pictureFilePath; }
    void setPictureFilePath(const QString& path);
    QString sequenceFilesPath() const { return m_sequenceFilesPath; }
    void setSequenceFilesPath(const QString& path);
    int picture() const { return m_picture; }
    void setPicture(int picture);
    bool enabledTone() const { return m_enabledTone; }
    void setEnabledTone(bool enabled);
    bool dropFrame() const { return m_dropFrame; }
    void setDropFrame(bool dropFrame);
    float duration() const { return m_duration; }
    void setDuration(float duration);
    float frequency() const { return m_frequency; }
    void setFrequency(float frequency);

    // The stored HDR request counts only while hdrAvailable() holds.
    bool hdr() const { return m_hdr && hdrAvailable(); }
    bool storedHdr() const { return m_hdr; }
    void setHdr(bool hdr);
    bool hdrTransferPQ() const { return m_hdrTransferPQ; }
    void setHdrTransferPQ(bool pq);
    bool hdrMatrixConst() const { return m_hdrMatrixConst; }
    void setHdrMatrixConst(bool constant);
    // A 10- or 12-bit pixel format on a standard above SD.
    bool hdrAvailable() const;

    Q_INVOKABLE int audioDelay(uint index) const;
    // An index past the list is ignored; nothing is announced.
    Q_INVOKABLE void setAudioDelay(uint index, int val);
    Q_INVOKABLE bool isAudioDelaysSet() const;
    const std::vector<int32_t>& audioDelays() const { return m_audioDelays; }
    // A shorter list is padded with zeros to kAudioDelayCount; nothing is announced.
    void setAudioDelays(std::vector<int32_t> delays);

    // Channels outside 0 to 15 are ignored and read 0 or false; only the mute switch announces
    // itself, through enabledToneChanged, since the generator re-reads its tones then.
    Q_INVOKABLE void setToneSettings(int index, char val);
    Q_INVOKABLE char toneSettings(int index) const;
    Q_INVOKABLE void setBreakSettings(int index, bool val);
    Q_INVOKABLE bool breakSettings(int index) const;
    Q_INVOKABLE bool muteSettings(size_t index) const;
    Q_INVOKABLE void setMuteSettings(size_t index, bool val);
    using ToneArray = std::array<int8_t, kGeneratorChannels>;
    using SwitchArray = std::array<bool, kGeneratorChannels>;
    const ToneArray& toneArray() const { return m_tones; }
    void setToneArray(const ToneArray& tones) { m_tones = tones; }
    const SwitchArray& breakArray() const { return m_breaks; }
    void setBreakArray(const SwitchArray& breaks) { m_breaks = breaks; }
    const SwitchArray& muteArray() const { return m_mutes; }
    void setMuteArray(const SwitchArray& mutes) { m_mutes = mutes; }

    // The JSON form, under the project's key "input". Codes go through their setters, so a code
    // the freshly rebuilt lists do not offer is dropped without an error; a key that is absent
    // leaves codes, delays, aspect ratio and the generator arrays alone and resets the switches.
    template <class V>
    void visitAttributes(V& v)
    {
        const auto code = [this](int32_t InputSettings::*member, void (InputSettings::*set)(int32_t),
                                 const EnumNameTable& table, bool lenient = false) {
            return codeThroughSetter([this, member] { return this->*member; },
                                     [this, set](int32_t value) { (this->*set)(value); }, table, lenient);
        };
        v.optionalAttribute("activeVideoInput",
                            code(&InputSettings::m_activeVideoInput, &InputSettings::setActiveVideoInput, videoInputNames));
        v.optionalAttribute("activeResolution", code(&InputSettings::m_activeResolution,
                                                     &InputSettings::setActiveResolution, resolutionNames));
        v.optionalAttribute("activeFrameRate",
                            code(&InputSettings::m_activeFrameRate, &InputSettings::setActiveFrameRate, frameRateNames));
        v.optionalAttribute("activePixelFormat", code(&InputSettings::m_activePixelFormat,
                                                      &InputSettings::setActivePixelFormat, pixelFormatNames));
        v.optionalAttribute("activeSyncSource", code(&InputSettings::m_activeSyncSource,
                                                     &InputSettings::setActiveSyncSource, syncSourceNames));
        v.optionalAttribute("activeAudioInput", code(&InputSettings::m_activeAudioInput,
                                                     &InputSettings::setActiveAudioInput, audioInputNames));
        v.optionalAttribute("activeAnalogAudioSource",
                            code(&InputSettings::m_activeAnalogAudioSource, &InputSettings::setActiveAnalogAudioSource,
                                 analogAudioDeviceNames, true));
        v.propertyAttribute("dolbyEEnabled", false);
        v.propertyAttribute("dolbyEMask", 0u);
        v.propertyAttribute("hdr", false);
        v.propertyAttribute("hdrTransferPQ", false);
        v.propertyAttribute("hdrMatrixConst", false);
        v.accessorAttribute(
            "audioDelays", [this] { return m_audioDelays; },
            [this](const std::vector<int32_t>& delays) {
                if (acceptLoadedValues("audioDelays", delays, 0, kMaxAudioDelayMs))
                    m_audioDelays = delays;
            },
            m_audioDelays);
        v.optionalAttribute("frameDropBehavior",
                            codeThroughSetter([this] { return m_frameDropBehavior; },
                                              [this](int32_t value) { setFrameDropBehavior(FrameDropBehavior(value)); },
                                              frameDropBehaviorNames));
        v.accessorAttribute(
            "aspectRatio", [this] { return m_aspectRatio; }, [this](const QString& text) { setAspectRatio(text); },
            m_aspectRatio);
        v.propertyAttribute("enabledSignalGenerator", false);
        v.propertyAttribute("pictureFilePath", "");
        v.accessorAttribute(
            "picture", [this] { return m_picture; }, [this](int picture) { loadPicture("picture", picture); }, 0);
        v.propertyAttribute("dropFrame", false);
        v.propertyAttribute("sequenceFilesPath", "");
        v.optionalAttribute("toneSettings", m_tones);
        v.optionalAttribute("breakSettings", m_breaks);
        v.optionalAttribute("muteSettings", m_mutes);
        v.propertyAttribute("enabledTone", true);
        v.propertyAttribute("duration", 0.0f);
        v.propertyAttribute("frequency", 0.0f);
    }

    // The legacy project's "input" element. Reading matches names in any letter case, sends
    // every code through its setter like the JSON form and falls back quietly on malformed
    // values; the generator values are applied (and announced) even when absent.
    void readXml(pugi::xml_node input);
    void writeXml(pugi::xml_node input) const;

public slots:
    // Rebuilds the analog source list from the system's analog devices; nothing here calls it.
    void initAnalogAudioSources();

signals:
    void settingsChanged();
    void inputNeedUpdate();
    void supportedVideoInputsChanged();
    void activeVideoInputChanged();
    void supportedResolutionsChanged();
    void activeResolutionChanged();
    void supportedFrameRatesChanged();
    void activeFrameRateChanged();
    void supportedPixelFormatsChanged();
    void activePixelFormatChanged();
    void supportedSyncSourcesChanged();
    void activeSyncSourceChanged();
    void supportedAudioInputsChanged();
    void activeAudioInputChanged();
    void supportedAnalogAudioSourcesChanged();
    void activeAnalogAudioSourceChanged();
    void dolbyEChanged();
    void frameDropBehaviorChanged();
    void aspectRatioChanged(QString val);
    void enabledSignalGeneratorChanged();
    void audioFilePathChanged();
    void pictureFilePathChanged();
    void sequenceFilesPathChanged();
    void pictureChanged();
    void enabledToneChanged();
    void dropFrameChanged();
    void durationChanged();
    void frequencyChanged();
    void museSettingsChanged();
    void hdrChanged();
    void hdrTransferPQChanged();
    void hdrMatrixConstChanged();

private slots:
    void initVideoInputs();
    void initResolutions();
    void initFrameRates();
    void initPixelFormats();
    void initSyncSources();
    void initAudioInputs();

private:
    // The generator's pictures: 0 black, 1 colour bars, 2 a still picture, 3 a picture sequence.
    static constexpr int kLastPicture = 3;

    void connectSummaryRelays();
    // A file's picture choice, taken only when it is one of the generator's pictures.
    void loadPicture(const char* key, int picture);

    int32_t m_activeVideoInput = -1;
    int32_t m_activeResolution = -1;
    int32_t m_activeFrameRate = -1;
    bool m_psf = false;
    int32_t m_activePixelFormat = -1;
    int32_t m_activeSyncSource = 0;
    int32_t m_activeAudioInput = -1;
    int32_t m_activeAnalogAudioSource = 0x8001;
    bool m_dolbyEEnabled = false;
    uint m_dolbyEMask = 0;
    bool m_hdr = false;
    bool m_hdrTransferPQ = false;
    bool m_hdrMatrixConst = false;
    std::vector<int32_t> m_audioDelays;
    bool m_enabledSignalGenerator = false;
    QString m_audioFilePath;
    QString m_pictureFilePath;
    QString m_sequenceFilesPath;
    int m_picture = 0;
    bool m_enabledTone = true;
    ToneArray m_tones{};
    SwitchArray m_breaks{};
    SwitchArray m_mutes{};
    bool m_dropFrame = false;
    float m_duration = 0.5f;
    float m_frequency = 4.0f;
    std::vector<int32_t> m_videoInputs;
    std::vector<int32_t> m_resolutions;
    std::vector<int32_t> m_frameRates;
    std::vector<int32_t> m_pixelFormats;
    std::vector<int32_t> m_syncSources;
    std::vector<int32_t> m_audioInputSources;
    std::vector<int32_t> m_analogSources;
    FrameDropBehavior m_frameDropBehavior = DropStop;
    QString m_aspectRatio = QStringLiteral("0");
    ChoiceListModel* m_videoInputModel;
    ChoiceListModel* m_resolutionModel;
    ChoiceListModel* m_frameRateModel;
    ChoiceListModel* m_pixelFormatModel;
    ChoiceListModel* m_syncModel;
    ChoiceListModel* m_audioInputModel;
};
