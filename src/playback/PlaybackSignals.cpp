// The playback manager's signals as the interface's playback object repeats them: most one to
// one, some also to the derived values that change with them (a new clip changes the file name
// and the clip's timecodes, a moved in point the in timecode and the in-to-out duration).

#include "playback/TessarayPlaybackMgr.h"

#include <QMetaMethod>

namespace {

// Both strings must be in the normalised form Qt's lookup expects: parameter types, but no
// parameter names or extra spaces. The compiler does not check them, so a misspelt one shows only
// at run time, as a missing connection.
struct SignalLink {
    const char* from;
    const char* to;
};

// Each row becomes its own connection, so one source can raise several signals:
// clipEndPositionChanged() raises four on the parent. Direct connections run in the order they
// were made, so row order is then emission order. The () and (bool) forms are separate signals
// with their own rows. A (bool) source may feed a () target, which drops the argument, but Qt
// refuses the reverse.
constexpr SignalLink kLinks[] = {
    {"videoOutputChanged()", "videoOutputChanged()"},
    {"resolutionChanged()", "resolutionChanged()"},
    {"pixelFormatChanged()", "pixelFormatChanged()"},
    {"frameRateChanged()", "frameRateChanged()"},
    {"videoCodecChanged()", "videoCodecChanged()"},
    {"qualityChanged()", "qualityChanged()"},
    {"numAudioChannelsChanged()", "numAudioChannelsChanged()"},
    {"wrappingFormatChanged()", "wrappingFormatChanged()"},
    {"playStateChanged()", "playStateChanged()"},
    {"fastForwardChanged()", "fastForwardChanged()"},
    {"rewindChanged()", "rewindChanged()"},
    {"playbackSpeedChanged()", "playbackSpeedChanged()"},
    {"playModeChanged()", "playModeChanged()"},
    {"clipDurationChanged()", "clipDurationChanged()"},
    {"clipStartTimecodeChanged()", "clipStartTimecodeChanged()"},
    {"clipEndTimecodeChanged()", "clipEndTimecodeChanged()"},
    {"dropChanged()", "dropChanged()"},
    {"clipInPointEnabledChanged()", "clipInPointEnabledChanged()"},
    {"clipOutPointEnabledChanged()", "clipOutPointEnabledChanged()"},
    {"playlistInPointEnabledChanged()", "playlistInPointEnabledChanged()"},
    {"playlistOutPointEnabledChanged()", "playlistOutPointEnabledChanged()"},
    {"clipStartPositionChanged()", "clipStartPositionChanged()"},
    {"clipEndPositionChanged()", "clipEndPositionChanged()"},
    {"playlistStartPositionChanged()", "playlistStartPositionChanged()"},
    {"playlistEndPositionChanged()", "playlistEndPositionChanged()"},
    {"characterOverlayEnabledChanged()", "characterOverlayEnabledChanged()"},
    {"captionsEnabledChanged()", "captionsEnabledChanged()"},
    {"usePsfChanged()", "usePsfChanged()"},
    {"fileFinished()", "filenameChanged()"},
    {"fileFinished()", "clipDurationChanged()"},
    {"fileFinished()", "clipStartTimecodeChanged()"},
    {"fileFinished()", "clipEndTimecodeChanged()"},
    {"jumpComplete()", "jumpComplete()"},
    {"clipStartPositionChanged()", "clipInTimecodeChanged()"},
    {"clipStartPositionChanged()", "clipStartTimecodeChanged()"},
    {"clipStartPositionChanged()", "clipInOutDurationChanged()"},
    {"clipEndPositionChanged()", "clipOutTimecodeChanged()"},
    {"clipEndPositionChanged()", "clipEndTimecodeChanged()"},
    {"clipEndPositionChanged()", "clipInOutDurationChanged()"},
    {"playlistStartPositionChanged(bool)", "clipInTimecodeChanged()"},
    {"playlistStartPositionChanged(bool)", "playlistInTimecodeChanged(bool)"},
    {"playlistEndPositionChanged(bool)", "clipOutTimecodeChanged()"},
    {"playlistEndPositionChanged(bool)", "clipInOutDurationChanged()"},
    {"playlistEndPositionChanged(bool)", "playlistOutTimecodeChanged(bool)"},
    {"playlistStartPositionChanged()", "playlistInOutDurationChanged()"},
    {"playlistEndPositionChanged()", "playlistInOutDurationChanged()"},
    {"playlistStartPositionChanged()", "clipInOutDurationChanged()"},
    {"playlistPositionChanged(bool)", "playlistPositionChanged(bool)"},
};

QMetaMethod signalOf(const QObject* object, const char* signature)
{
    // metaObject() is virtual, so signals of the object's real class and its bases are found,
    // though the parameter is a plain QObject.
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfSignal(signature);
    // An unknown signature gives an invalid method, which the caller can test for.
    return index < 0 ? QMetaMethod() : meta->method(index);
}

} // namespace

// Call it once per pair of objects: the connections are not made unique, so a second call would
// make the parent emit every linked signal twice. Qt removes them when either object is destroyed.
void connectPlaybackSignals(TessarayPlaybackMgr* manager, QObject* parent)
{
    if (!manager || !parent)
        return;
    for (const SignalLink& link : kLinks) {
        const QMetaMethod to = signalOf(parent, link.to);
        // A parent may declare only some of the targets; rows whose target it lacks are skipped
        // before connect is tried.
        if (to.isValid())
            QObject::connect(manager, signalOf(manager, link.from), parent, to);
    }
}
