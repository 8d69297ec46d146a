#pragma once
// The play gang (QML: ui.playbackGang): every transport command it gets is repeated at once on
// each member channel whose transport holds a playlist, in ascending channel number, with the
// member's gang ignored. Membership is kept in prefs.ini, "in_playback_gang" with the plain
// channel number as its suffix (none for channel 0). A member acts through its channel's
// PlaybackGangMember; a channel that has none is kept as a member and passed by. GUI thread only.

#include "qtui/ui/channel/GangMembers.h"
#include "qtui/ui/playback/TransportGang.h"

#include <QObject>

#include <functional>

class ChannelUIManager;
struct QmlModule;

class PlaybackGang : public QObject, public TransportGang {
    Q_OBJECT

public:
    explicit PlaybackGang(QObject* parent = nullptr);

    const std::vector<ChannelUIManager*>& members() const { return m_members.list(); }
    void forEachMember(const std::function<void(PlaybackGangMember&)>& command) const override;

    static void registerQmlType(const QmlModule& module);

public slots:
    // The gang's thread runs at time-critical priority while the members are told to play, so
    // that they start as close together as they can.
    void playButtonClicked(bool playInOut) override;
    void reversePlayButtonClicked();
    void pauseButtonClicked();
    void playPauseButtonClicked();
    void goToStartAndWait();
    void goToStartButtonClicked();
    void goToEndButtonClicked();
    void goToInPoint();
    void goToOutPoint();
    void fastForwardButtonClicked();
    void setFastForwardSpeed(float value);
    void rewindButtonClicked();
    void setRewindSpeed(float value);
    void jogShuttle(float speed, bool reverse = false);
    void jogForward(float speed);
    void jogReverse(float speed);
    void variableForward(float speed);
    void variableReverse(float speed);
    void shuttleForward(float speed);
    void shuttleReverse(float speed);
    void switchLoopMode();
    void switchRLoopMode();
    void switchLoopModeInPlaylist();
    void switchRLoopModeInPlaylist();
    void switchInOutLoopMode();
    void setNormalPlayMode();
    void setLoopMode();
    void setRLoopMode();
    void switchStepMode();
    void jumpForward(uint frames);
    void jumpReverse(uint frames);
    void stepForward(bool stepField);
    void stepReverse(bool stepField);
    void goToPreviousClipClicked();
    void goToNextClipClicked();
    void goToPreviousClipAndPlayClicked();
    void goToNextClipAndPlayClicked();
    void goToTimecode(uint frames, bool duration = false);
    // `frame` is a timecode as a frame count: each member goes to it less its own clip's start
    // timecode (to its playlist's start when the timecode lies before it), so that members whose
    // clips start at different timecodes stay aligned on timecode.
    void setPlaylistPosition(uint frame) override;

    bool containsChannel(ChannelUIManager* manager) const { return m_members.contains(manager); }
    // Null and members are ignored. The channel's transport is pointed at the gang and its key
    // set to 1, unless the transport points at this gang already.
    void addChannel(ChannelUIManager* manager);
    // Null and non-members are ignored. A transport that points at a gang is cut off it and
    // its key set to 0.
    void removeChannel(ChannelUIManager* manager);

private:
    // The member command that takes nothing but the gang flag, on every member.
    void repeat(void (PlaybackGangMember::*command)(bool ignoreGang)) const;

    GangMembers m_members;
};
