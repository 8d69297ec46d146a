#pragma once
// The runtime edit points of one channel for insert editing, which records new material over
// a stretch of an existing clip: the video and audio in and out points as frame offsets from
// the clip's first frame, shown as timecode text from the restripe timecode; what is inserted
// (video, audio, timecode, captions); the clip's tape id and path; and whether the edit is
// ready. Never saved.
//
// A point counts as set only while a clip is loaded and video or audio is active. The edit is
// ready once the video in point is set; from then on every change of a point or of an insert
// switch emits needUpdate, so the record side takes the new edit at once. In a record gang,
// writes of the video points go to the gang.

#include "settings/AudioValueJson.h"
#include "settings/InsertAudioRoutingModel.h"
#include "utils/TessarayTimecode.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class EditPointGang;

class InsertModeSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString inVideo READ inVideo NOTIFY inVideoChanged)
    Q_PROPERTY(QString outVideo READ outVideo NOTIFY outVideoChanged)
    Q_PROPERTY(QString inAudio READ inAudio NOTIFY inAudioChanged)
    Q_PROPERTY(QString outAudio READ outAudio NOTIFY outAudioChanged)
    Q_PROPERTY(QString inOutDuration READ inOutDuration NOTIFY inOutChanged)
    Q_PROPERTY(QString preroll READ preroll NOTIFY prerollChanged)
    Q_PROPERTY(uint inVideoFrames READ inVideoFrames WRITE setInVideoFramesByUser NOTIFY inVideoChanged)
    Q_PROPERTY(uint outVideoFrames READ outVideoFrames WRITE setOutVideoFramesByUser NOTIFY outVideoChanged)
    Q_PROPERTY(uint inAudioFrames READ inAudioFrames WRITE setInAudioFrames NOTIFY inAudioChanged)
    Q_PROPERTY(uint outAudioFrames READ outAudioFrames WRITE setOutAudioFrames NOTIFY outAudioChanged)
    Q_PROPERTY(QString restripeTC READ restripeTC WRITE setRestripeTC NOTIFY restripeTCChanged)
    Q_PROPERTY(uint restripeTCInt READ restripeTCInt NOTIFY restripeTCChanged)
    Q_PROPERTY(bool useSrcTC READ useSrcTC WRITE setUseSrcTC NOTIFY useSrcTCChanged)
    Q_PROPERTY(bool insertTC READ insertTC WRITE setInsertTC NOTIFY insertTCChanged)
    Q_PROPERTY(QString tapeID READ tapeID WRITE setTapeID NOTIFY tapeIDChanged)
    Q_PROPERTY(bool dropFrame READ dropFrame WRITE setDropFrame NOTIFY dropFrameChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool inVideoSet READ inVideoSet NOTIFY inVideoSetChanged)
    Q_PROPERTY(bool inAudioSet READ inAudioSet NOTIFY inAudioSetChanged)
    Q_PROPERTY(bool outVideoSet READ outVideoSet NOTIFY outVideoSetChanged)
    Q_PROPERTY(bool outAudioSet READ outAudioSet NOTIFY outAudioSetChanged)
    Q_PROPERTY(bool audioActive READ audioActive WRITE setAudioActive NOTIFY audioActiveChanged)
    Q_PROPERTY(bool videoActive READ videoActive WRITE setVideoActive NOTIFY videoActiveChanged)
    Q_PROPERTY(bool remoteTrackArmDisabled READ remoteTrackArmDisabled WRITE setRemoteTrackArmDisabled NOTIFY
                   remoteTrackArmDisabledChanged)
    Q_PROPERTY(bool insertCC READ insertCC WRITE setInsertCC NOTIFY insertCCChanged)
    Q_PROPERTY(bool isPreviewOnly READ isPreviewOnly WRITE setPreviewOnly NOTIFY previewOnlyChanged)
    Q_PROPERTY(TessarayAudioRoutingData routingData READ routingData WRITE setRoutingData NOTIFY routingDataChanged)

public:
    explicit InsertModeSettings(QObject* parent = nullptr);

    // Prepares for a new clip: clears the points, the timecode switches, the path and the
    // loaded flag, makes video and audio active, all without the readiness relays. Callers
    // pass the channel's frame-rate code and the first encoder's codec; neither changes what
    // a reset does.
    void reset(int frameRate, int codec);

    QString inVideo() const { return pointText(m_inVideoFrames); }
    QString outVideo() const { return pointText(m_outVideoFrames); }
    QString inAudio() const { return pointText(m_inAudioFrames); }
    QString outAudio() const { return pointText(m_outAudioFrames); }
    QString inOutDuration() const;
    QString preroll() const;
    void setPreroll(const TessarayTimecodeValue& preroll);

    uint32_t inVideoFrames() const { return m_inVideoFrames; }
    uint32_t outVideoFrames() const { return m_outVideoFrames; }
    uint32_t inAudioFrames() const { return m_inAudioFrames; }
    uint32_t outAudioFrames() const { return m_outAudioFrames; }
    // byUser is false when the edit-point synchronizer moves a point, so it is not sent back.
    void setInVideoFrames(uint32_t frames, bool ignoreGang, bool byUser);
    void setOutVideoFrames(uint32_t frames, bool ignoreGang, bool byUser);
    void setInVideoFramesByUser(uint32_t frames) { setInVideoFrames(frames, false, true); }
    void setOutVideoFramesByUser(uint32_t frames) { setOutVideoFrames(frames, false, true); }
    // A point from an absolute timecode (deck control): its offset from the restripe timecode.
    void setInVideoTimecode(const TessarayTimecode& timecode);
    void setOutVideoTimecode(const TessarayTimecode& timecode);
    // Audio points never go to the gang.
    void setInAudioFrames(uint32_t frames);
    void setOutAudioFrames(uint32_t frames);
    TessarayTimecode inVideoTimecode() const;
    TessarayTimecode outVideoTimecode() const;
    // Out minus in, wrapping below zero to the end of the day.
    TessarayTimecode durationTimecode() const;

    QString restripeTC() const { return QString::fromStdString(m_restripe.toString()); }
    uint32_t restripeTCInt() const { return m_restripe.toFrames(); }
    // Parsed at the insert timebase; a text that is no timecode gives 00:00:00:00.
    void setRestripeTC(const QString& text);
    // The clip's first frame; the restripe timecode starts equal to it.
    void setStartTimecode(const TessarayTimecode& start);
    const TessarayTimecode& startTimecode() const { return m_start; }
    bool dropFrame() const { return m_start.dropFrame; }
    // Kept only at timebases 30 and 60; announced whenever the written flag differs.
    void setDropFrame(bool dropFrame);

    bool useSrcTC() const { return m_useSrcTC; }
    void setUseSrcTC(bool use);
    bool insertTC() const { return m_insertTC; }
    void setInsertTC(bool insert);
    QString tapeID() const { return m_tapeID; }
    void setTapeID(const QString& tapeID);
    bool audioActive() const { return m_audioActive; }
    void setAudioActive(bool active);
    bool videoActive() const { return m_videoActive; }
    void setVideoActive(bool active);
    bool remoteTrackArmDisabled() const { return m_remoteTrackArmDisabled; }
    void setRemoteTrackArmDisabled(bool disabled);
    bool insertCC() const { return m_insertCC; }
    void setInsertCC(bool insert);
    bool isPreviewOnly() const { return m_previewOnly; }
    void setPreviewOnly(bool previewOnly);

    bool ready() const { return m_ready; }
    bool inVideoSet() const { return pointCounts(m_inVideoMark); }
    // The audio in and out points count as set together with the video ones.
    bool inAudioSet() const { return pointCounts(m_inVideoMark); }
    bool outVideoSet() const { return pointCounts(m_outVideoMark); }
    bool outAudioSet() const { return pointCounts(m_outVideoMark); }

    const std::string& filePath() const { return m_filePath; }
    void setFilePath(const std::string& path) { m_filePath = path; }
    bool fileLoaded() const { return m_fileLoaded; }
    // No signal: the set predicates and readiness take it at their next evaluation.
    void setFileLoaded(bool loaded) { m_fileLoaded = loaded; }
    void setGang(EditPointGang* gang) { m_gang = gang; }

    // The insert's audio mapping; a change accepted there reaches needUpdate from the event loop.
    TessarayAudioRoutingData routingData() const;
    // Loads the list into the mapping and announces it as accepted.
    void setRoutingData(const TessarayAudioRoutingData& routing);
    // Whether each file channel is overwritten; setting the flags announces them as accepted.
    std::vector<bool> audioTrackRouting() const;
    void setAudioTrackRouting(const std::vector<bool>& flags);

public slots:
    QString startTC() const { return QString::fromStdString(m_start.toString()); }
    // The restripe timecode advanced by a duration text (00:00:00:00 when it is no timecode).
    QString endTC(const QString& duration) const;
    void clearIn();
    void clearOut();
    void clearInVideo(bool ignoreGang = false);
    void clearOutVideo(bool ignoreGang = false);
    void clearInAudio();
    void clearOutAudio();
    int timebase() const { return m_start.tcBase; }
    InesertAudioRoutingModel* routing() const { return m_routing; }

signals:
    void inVideoChanged(bool byUser);
    void outVideoChanged(bool byUser);
    void inAudioChanged();
    void outAudioChanged();
    void restripeTCChanged();
    void useSrcTCChanged();
    void insertTCChanged();
    void tapeIDChanged();
    void dropFrameChanged();
    void readyChanged();
    void inVideoSetChanged();
    void inAudioSetChanged();
    void outAudioSetChanged();
    void outVideoSetChanged();
    void prerollChanged();
    void needUpdate();
    void inOutChanged();
    void assembleChanged();
    void audioActiveChanged();
    void videoActiveChanged();
    void remoteTrackArmDisabledChanged();
    void previewOnlyChanged();
    void routingDataChanged();
    void insertCCChanged();

private slots:
    void updateReady();

private:
    // One video point: its offset, its mark and what announces them.
    struct VideoPoint {
        uint32_t InsertModeSettings::*frames;
        bool InsertModeSettings::*mark;
        void (InsertModeSettings::*markChanged)();
        void (InsertModeSettings::*changed)(bool);
        void (EditPointGang::*toGang)(uint32_t);
        void (EditPointGang::*clearGang)();
    };
    static const VideoPoint kInVideo;
    static const VideoPoint kOutVideo;

    bool pointCounts(bool mark) const { return (m_videoActive || m_audioActive) && mark && m_fileLoaded; }
    QString pointText(uint32_t frames) const;
    // Drop frame only at the insert timebases 30 and 60.
    bool insertDropFrame() const;
    void setVideoPoint(const VideoPoint& point, uint32_t frames, bool ignoreGang, bool byUser);
    void storeVideoPoint(const VideoPoint& point, uint32_t frames, bool byUser);
    void setVideoPointFromTimecode(const VideoPoint& point, const TessarayTimecode& timecode);
    void clearVideoPoint(const VideoPoint& point, bool ignoreGang);
    void setAudioPoint(uint32_t& frames, bool& mark, uint32_t value, bool set, void (InsertModeSettings::*markChanged)(),
                       void (InsertModeSettings::*changed)());
    void clearAudioPoint(uint32_t& frames, bool& mark, bool set, void (InsertModeSettings::*markChanged)(),
                         void (InsertModeSettings::*changed)());
    void setFlag(bool& flag, bool value, void (InsertModeSettings::*changed)());
    // The relays that keep readiness up to date; reset works without them.
    void connectReadiness();
    void disconnectAll(std::vector<QMetaObject::Connection>& connections);

    TessarayTimecode m_start;
    TessarayTimecode m_restripe;
    TessarayTimecodeValue m_preroll;
    uint32_t m_inVideoFrames = 0;
    uint32_t m_outVideoFrames = 0;
    uint32_t m_inAudioFrames = 0;
    uint32_t m_outAudioFrames = 0;
    bool m_inVideoMark = false;
    bool m_outVideoMark = false;
    bool m_inAudioMark = false;
    bool m_outAudioMark = false;
    bool m_fileLoaded = false;
    bool m_ready = false;
    bool m_videoActive = true;
    bool m_audioActive = true;
    bool m_useSrcTC = false;
    bool m_insertTC = false;
    bool m_insertCC = false;
    bool m_remoteTrackArmDisabled = false;
    bool m_previewOnly = false;
    QString m_tapeID;
    std::string m_filePath;
    EditPointGang* m_gang = nullptr;
    InesertAudioRoutingModel* m_routing;
    std::vector<QMetaObject::Connection> m_readinessRelays;
    std::vector<QMetaObject::Connection> m_readyForwards;
};
