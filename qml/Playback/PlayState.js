.pragma library

// What the engine reports of its play, as the page names it.
function describe(playback) {
    if (!playback || playback.isUnloaded)
        return qsTr("unloaded")
    if (playback.isOffline)
        return qsTr("offline")
    if (playback.isFastForward)
        return qsTr("fast forward")
    if (playback.isRewind)
        return qsTr("rewind")
    if (playback.isPlaying) {
        const speed = playback.playbackSpeed !== 1 ? " x" + playback.playbackSpeed.toFixed(2) : ""
        return (playback.isPlayingReverse ? qsTr("playing reverse") : qsTr("playing")) + speed
    }
    if (playback.isPaused)
        return playback.isStepMode ? qsTr("step") : qsTr("paused")
    return qsTr("stopped")
}
