#pragma once
// The interface's face of the external deck that a channel drives as RS-422 master (QML: the
// channel's `remote`). It turns the operator's actions into commands of the channel's
// deck-control master, shows the deck's status, timecodes and edit points as properties, and
// records edit-list ranges with the deck as source: it cues the deck a preroll before each IN
// point, rolls it, hands the range to the capture side and, when the take ends, goes on with
// the next range.
//
// The master reports from its own thread (masterCallback()). Every report is carried over to the
// interface thread, queued, before it touches this object, so all state here belongs to the
// interface thread and the signals are emitted there. While no master runs for the channel every
// command is ignored, the deck flags read false except `stopped`, and value slots give 0 or false.

#include "qtui/ui/channel/ChannelRemoteDeck.h"
#include "qtui/ui/record/CaptureRemote.h"
#include "utils/EditList.h"
#include "utils/TessarayTimecode.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

class ChannelUIManager;
class DeckStatusModel;
class RemoteAudioChannelsModel;
class RemoteControllerCallbacks;
class RemoteDeckMaster;
class TessarayDeckCtrlSystem;

struct QmlModule;

class RemoteController : public QObject, public CaptureRemote, public ChannelRemoteDeck {
    Q_OBJECT
    Q_PROPERTY(QObject* statusModel READ statusModel CONSTANT)
    Q_PROPERTY(RemoteAudioChannelsModel* audioChannelsModel READ audioChannelsModel CONSTANT)
    Q_PROPERTY(bool standby READ standby WRITE setStandby NOTIFY statusChanged)
    Q_PROPERTY(bool step READ step WRITE setStep NOTIFY stepStatusChanged)
    // Normal 0, jog 1, shuttle 2, variable 3: stored for the deck controls only.
    Q_PROPERTY(int transportMode READ transportMode WRITE setTransportMode NOTIFY transportModeChanged)
    Q_PROPERTY(bool rewinding READ rewinding NOTIFY statusChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY statusChanged)
    Q_PROPERTY(bool stopped READ stopped NOTIFY statusChanged)
    Q_PROPERTY(bool fastForwarding READ fastForwarding NOTIFY statusChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY statusChanged)
    Q_PROPERTY(bool recordPending READ recordPending NOTIFY statusChanged)
    // Mirror of the channel's remote-control auto status, kept in step by the channel.
    Q_PROPERTY(bool autoOn READ autoOn WRITE setAutoOn NOTIFY autoStatusChanged)
    Q_PROPERTY(bool remoteAutoOn READ remoteAutoOn WRITE setRemoteAutoOn NOTIFY statusChanged)
    Q_PROPERTY(bool reviewing READ reviewing NOTIFY statusChanged)
    Q_PROPERTY(bool previewing READ previewing NOTIFY statusChanged)
    Q_PROPERTY(bool autoEditOn READ autoEditOn NOTIFY statusChanged)
    Q_PROPERTY(bool cueing READ cueing NOTIFY statusChanged)
    Q_PROPERTY(bool prerolling READ prerolling NOTIFY statusChanged)
    Q_PROPERTY(bool goingToTimecode READ goingToTimecode NOTIFY statusChanged)
    Q_PROPERTY(QString inTimecode READ inTimecode NOTIFY inOutChanged)
    Q_PROPERTY(bool inTimecodeSet READ inTimecodeSet NOTIFY inOutChanged)
    Q_PROPERTY(QString outTimecode READ outTimecode NOTIFY inOutChanged)
    Q_PROPERTY(bool outTimecodeSet READ outTimecodeSet NOTIFY inOutChanged)
    Q_PROPERTY(QString audioInTimecode READ audioInTimecode NOTIFY audioInOutChanged)
    Q_PROPERTY(QString audioOutTimecode READ audioOutTimecode NOTIFY audioInOutChanged)
    Q_PROPERTY(QString durationTimecode READ durationTimecode NOTIFY inOutChanged)
    Q_PROPERTY(QString currentTimecode READ currentTimecode NOTIFY currentTimecodeChanged)
    Q_PROPERTY(QString remainTimecode READ remainTimecode NOTIFY remainTimecodeChanged)
    Q_PROPERTY(bool isDropTimecode READ isDropTimecode NOTIFY currentTimecodeChanged)
    // Writing sends the preset; the value follows only when the deck reports it.
    Q_PROPERTY(ushort prerollSeconds READ prerollSeconds WRITE setPrerollSeconds NOTIFY prerollSecondsChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(bool assembleEditOn READ assembleEditOn WRITE setAssembleEditOn NOTIFY editPresetStatusChanged)
    Q_PROPERTY(bool insertTcOn READ insertTcOn WRITE setInsertTcOn NOTIFY editPresetStatusChanged)
    Q_PROPERTY(bool insertAudioOn READ insertAudioOn NOTIFY editPresetStatusChanged)
    Q_PROPERTY(bool insertVideoOn READ insertVideoOn WRITE setInsertVideoOn NOTIFY editPresetStatusChanged)
    Q_PROPERTY(bool eeMode READ eeMode WRITE setEeMode NOTIFY statusChanged)
    Q_PROPERTY(bool ejecting READ ejecting NOTIFY statusChanged)
    Q_PROPERTY(int numAudioChannels READ numAudioChannels NOTIFY deviceTypeChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY inOutChanged)

public:
    // How the controller finds its channel's master when the master's thread starts; returns
    // null while there is none.
    using MasterLookup = std::function<std::shared_ptr<RemoteDeckMaster>()>;

    // The program's controller: the master is the deck-control system's master of channel
    // `channelIndex` (none without a system). `channel` is the parent; the controller connects
    // itself to the channel's capture manager, output manager and remote-deck handlers.
    RemoteController(std::shared_ptr<TessarayDeckCtrlSystem> deckControl, int channelIndex, ChannelUIManager* channel);
    RemoteController(MasterLookup lookup, int channelIndex, ChannelUIManager* channel);
    ~RemoteController() override;

    // ChannelRemoteDeck
    QObject* remoteObject() override { return this; }
    CaptureRemote* captureRemote() override { return this; }
    TessarayDeckCtrlMasterCallback* masterCallback() override;
    void resetEditPoints() override;
    void presetEditPoint(bool in, const TessarayTimecodeValue& value) override;
    void resetEditPoint(bool in) override;
    TessarayTimecodeValue heldEditPoint(bool in) const override;

    // CaptureRemote
    bool startInsert(bool previewOnly) override;
    bool hasDeckControlMaster() const override { return bool(m_master); }
    void inOutRecord(const TessarayEditList& list) override;
    void recordRange() override;
    bool hasPendingEditList() const override { return duringInOutRecord(); }
    void clearPendingEditList() override { stopInOutRecord(); }

    // The insert edit of the channel, which the capture manager starts through startInsert.
    using InsertStarter = std::function<bool(bool previewOnly)>;
    void setInsertStarter(InsertStarter starter) { m_insertStarter = std::move(starter); }

    int channelIndex() const { return m_channelIndex; }
    // Null while no master runs.
    RemoteDeckMaster* master() const { return m_master.get(); }

    QObject* statusModel() const;
    DeckStatusModel* deckStatusModel() const { return m_statusModel; }
    RemoteAudioChannelsModel* audioChannelsModel() const { return m_audioChannelsModel; }

    // Status bit `bit` of the deck's status byte `byte`; false without a master.
    bool deckFlag(int byte, int bit) const;
    bool cassetteIn() const;
    bool standby() const;
    void setStandby(bool on);
    bool step() const { return m_step; }
    void setStep(bool step);
    int transportMode() const { return m_transportMode; }
    void setTransportMode(int mode);
    bool rewinding() const;
    bool playing() const;
    bool stopped() const;
    bool fastForwarding() const;
    bool recording() const;
    bool recordPending() const;
    bool autoOn() const { return m_autoOn; }
    void setAutoOn(bool on) override;
    bool remoteAutoOn() const;
    void setRemoteAutoOn(bool on);
    bool reviewing() const;
    bool previewing() const;
    bool autoEditOn() const;
    bool cueing() const;
    bool prerolling() const;
    bool goingToTimecode() const;
    bool still() const;
    QString inTimecode() const;
    bool inTimecodeSet() const { return m_inSet; }
    QString outTimecode() const;
    bool outTimecodeSet() const { return m_outSet; }
    QString audioInTimecode() const;
    QString audioOutTimecode() const;
    QString durationTimecode() const;
    QString currentTimecode() const;
    QString remainTimecode() const;
    bool isDropTimecode() const { return m_current.dropFrame; }
    ushort prerollSeconds() const { return m_prerollSeconds; }
    bool connected() const;
    bool assembleEditOn() const;
    void setAssembleEditOn(bool on);
    bool insertTcOn() const;
    void setInsertTcOn(bool on);
    bool insertAudioOn() const;
    bool insertVideoOn() const;
    void setInsertVideoOn(bool on);
    bool eeMode() const;
    void setEeMode(bool on);
    bool ejecting() const;
    int numAudioChannels() const;
    bool ready() const { return m_inSet && m_outSet; }

    // The deck's insert audio channels as its master holds them; empty without a master.
    std::set<uint8_t> insertAudioChannels() const;
    // Values the insert record controller and the edit-point synchroniser read and set. A preset
    // the deck has not given back yet counts as held: a point set just after it must be reckoned
    // from it, not from the deck's previous point.
    TessarayTimecodeValue inPoint() const { return heldPoint(Point::In, m_in); }
    TessarayTimecodeValue outPoint() const { return heldPoint(Point::Out, m_out); }
    bool inPointHeld() const { return m_inSet || m_presetSent[size_t(Point::In)]; }
    bool outPointHeld() const { return m_outSet || m_presetSent[size_t(Point::Out)]; }
    TessarayTimecodeValue currentTimecodeValue() const { return m_current; }
    // Frames per second of the channel's input; 0 when its format is not known.
    int timebase() const;
    void setInsertRunning(bool running) { m_insertRunning = running; }
    bool insertRunning() const { return m_insertRunning; }
    void clearReachedLatches();
    bool inPointReachedLatched() const { return m_inPointReached; }
    bool outPointReachedLatched() const { return m_outPointReached; }
    // What the deck is cueing for: 0 nothing, 1 a preroll, 2 a go-to-timecode.
    enum PendingCue { NoCue = 0, PrerollCue = 1, GoToTimecodeCue = 2 };
    PendingCue pendingCue() const { return m_pendingCue; }
    void setPendingCue(PendingCue cue) { m_pendingCue = cue; }
    // A range has been cued and waits for the deck and for the end of its take.
    bool rangeArmed() const { return m_rangeArmed; }

    static void registerQmlType(const QmlModule& module);

public slots:
    void frameSync();
    void preroll();
    void preview();
    void review();
    void setPrerollSeconds(ushort seconds);
    void openPrerollSelectionEntry();
    void eject();
    void record();
    void setInTC();
    void setInTC(const QString& tcString);
    void setInTC(const TessarayTimecodeValue& in);
    void clearInTC();
    void setOutTC();
    void setOutTC(const QString& tcString);
    void setOutTC(const TessarayTimecodeValue& out);
    void clearOutTC();
    void goToTC(const QString& tcString);
    void goToTC(const TessarayTimecodeValue& tc);
    void inOutRecord() { recordRange(); }
    bool duringInOutRecord() const;
    void stopInOutRecord();
    void setAudioIn();
    void setAudioIn(const QString& tcString);
    void clearAudioIn();
    void setAudioOut();
    void setAudioOut(const QString& tcString);
    void clearAudioOut();
    void rewind();
    void stop();
    void play();
    void playReverse();
    void fastForward();
    void stepForward();
    void stepBack();
    uint currentTCFrame() const;
    void goToTCFrame(uint frame);
    void jogForward(float speed);
    void jogReverse(float speed);
    void variableForward(float speed);
    void variableReverse(float speed);
    void shuttleForward(float speed);
    void shuttleReverse(float speed);
    float shuttleSpeed() const { return m_shuttleSpeed; }
    void onRecordFinished(const QString& tc);
    void onRecordPaused(const QString& tc);
    void setInsertAudioStatus();
    void recordNextEdlRange();

signals:
    void stepStatusChanged();
    void transportModeChanged();
    void inPointChanged();
    void outPointChanged();
    void inOutChanged();
    void audioInOutChanged();
    void currentTimecodeChanged();
    void remainTimecodeChanged();
    void prerollSecondsChanged();
    void connectedChanged();
    void autoStatusChanged();
    void editPresetStatusChanged();
    void deviceTypeChanged();
    void statusChanged();
    void remoteCueCompleteSignal(QString in, QString out);
    void autoEditStarted();
    void inPointReached();
    void outPointReached();
    void playbackStarted();
    void standbyChanged(bool on);

private:
    friend class RemoteControllerCallbacks;
    // One kind of edit point, with its value, its set flag and how it is named and signalled.
    enum class Point { In, Out, AudioIn, AudioOut };

    void connectToChannel();
    // The reports of the master, run on the interface thread in the order the master made them.
    void bindMaster();
    void releaseMaster();
    void onConnectionChanged();
    void onPlayChanged(bool on);
    void onCueChanged(bool on);
    void onCurrentTime(const TessarayTimecodeValue& current);
    void onRemainTime(const TessarayTimecodeValue& remain);
    void onPointSet(Point point, bool set);
    void onPointChanged(Point point);
    void onCueComplete();
    void onPrerollTime(ushort seconds);
    void onDeviceType(int type);
    void onEditPresetStatus();
    void onStatus();

    // Sends a point preset and keeps its value: the master reports the deck's acceptance before
    // its next status answer shows the point as set, and until then only this copy has it.
    void presetPoint(Point point, const TessarayTimecodeValue& value);
    void resetPoint(Point point, int command);
    // Whether the deck's status bytes differ from those last shown; remembers them.
    bool statusMoved();
    // False when neither the master nor a preset of this controller knows the point.
    bool readPoint(Point point, TessarayTimecodeValue& value);
    TessarayTimecodeValue heldPoint(Point point, const TessarayTimecodeValue& reported) const
    {
        return m_presetSent[size_t(point)] ? m_presets[size_t(point)] : reported;
    }
    // Cues the deck a preroll before IN and waits for the cue to complete.
    void armRange();
    void detectPoints();
    // The names of the deck's set status bits for the status log line.
    QString statusLine() const;
    QString pointText(const TessarayTimecodeValue& value, bool set) const;
    QString placeholder() const;
    int timecodeBase() const;
    void cueTo(const TessarayTimecodeValue& tc);
    void stepBy(bool forward);
    void speed(int key, float value);
    void send(int key);
    void finishRange();
    void logToChannel(const QString& text) const;

    MasterLookup m_lookup;
    int m_channelIndex;
    ChannelUIManager* m_channel;
    std::unique_ptr<RemoteControllerCallbacks> m_callbacks;
    std::shared_ptr<RemoteDeckMaster> m_master;
    DeckStatusModel* m_statusModel;
    RemoteAudioChannelsModel* m_audioChannelsModel;
    InsertStarter m_insertStarter;
    bool m_step = false;
    int m_transportMode = 0;
    bool m_autoOn = false;
    bool m_rangeArmed = false;
    bool m_inPointReached = false;
    bool m_outPointReached = false;
    TessarayTimecodeValue m_in;
    TessarayTimecodeValue m_out;
    TessarayTimecodeValue m_audioIn;
    TessarayTimecodeValue m_audioOut;
    TessarayTimecodeValue m_current;
    TessarayTimecodeValue m_remain;
    ushort m_prerollSeconds = 5;
    bool m_inSet = false;
    bool m_outSet = false;
    bool m_audioInSet = false;
    bool m_audioOutSet = false;
    PendingCue m_pendingCue = NoCue;
    bool m_insertRunning = false;
    float m_shuttleSpeed = 0.0F;
    TessarayEditList m_editList;
    TessarayTimecodeValue m_presets[4];
    bool m_presetSent[4] = {};
    std::array<uint8_t, 15> m_shownStatus{};
    bool m_shownCassette = false;
};
