// The Qt faces of the engine objects as the interface connects to them: each class's own
// signals by index with their argument types, the class names that casting resolves, and the
// metatypes that queued connections of those signals need.

#include "GuiTestSupport.h"

#include "capture/TessarayCaptureMgr.h"
#include "deckctrl/TessarayDeckCtrlSystem.h"
#include "filter/TessarayAudioStats.h"
#include "input/TessarayBMDInputSrc.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "output/NoOutputStreamer.h"
#include "output/NullOutputMgr.h"
#include "output/QuadSplitOutput.h"
#include "output/TessarayBMDOutputStreamer.h"
#include "output/TessarayOutputMgrImpl.h"
#include "output/TessarayOutputMgrImplOld.h"
#include "output/VirtualOutputStreamer.h"
#include "playback/TessarayPlaybackMgr.h"
#include "system/TessarayDriveMgr.h"
#include "qtui/TessarayJogShuttle.h"
#include "videoio/CompositeOutputStreamer.h"

#include <QMetaMethod>
#include <QMetaType>
#include <QThread>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What one class is expected to report about itself. The pointers refer to static meta-objects and
// string literals, so the table owns nothing but its signatures.
struct Face {
    const QMetaObject* meta;
    const char* className;
    const char* superClassName;
    // The class's own signals in index order, as normalized signatures.
    std::vector<std::string> signalList;
};

// The table is built on the first call and shared by the tests that walk it, so callers get a
// reference that stays valid.
const std::vector<Face>& faces()
{
    // The order inside each signal list counts, because it is compared position by position with
    // the meta-object: a signal inserted in the middle of a class shifts the index of those after
    // it. Signatures carry the type names as they are spelled in the declaration, such as TYInt64,
    // so swapping in another name for the same type also changes the entry. A signal listed with
    // and without its last argument takes two indexes, the longer form first, as moc produces for
    // a default argument. An empty list still has the class name and base checked.
    static const std::vector<Face> table = {
        {&TessarayCaptureMgr::staticMetaObject, "TessarayCaptureMgr", "QObject",
         {"loaded()",
          "recordStateChanged()",
          "isWaitingToRecordNextSegmentChanged()",
          "recordStarted()",
          "recordFinished(QString)",
          "recordPaused(QString)",
          "takeAdded(TYInt64,bool)",
          "captureError(int)",
          "encoderError(int,bool)",
          "encoderWarning(int,bool)",
          "writerError(int,bool,bool,QString)",
          "writerError(int,bool,bool)",
          "captureWarning(int)",
          "currentTimecodeChanged()",
          "startedTimecodeChanged()",
          "elapsedTimecodeChanged()",
          "nextPauseTimecodeChanged()",
          "recordStartTimecodeChanged()",
          "recordStopTimecodeChanged()",
          "numQueuedEncChanged()",
          "numQueuedWriteChanged()",
          "s_dataRateChanged(size_t)",
          "s_numWritesChanged(size_t)",
          "recordFilenameChanged(size_t)",
          "begunOpening(size_t)",
          "endedOpening(size_t)",
          "begunClosing(size_t)",
          "endedClosing(size_t)",
          "rolledOverChanged()",
          "characterOverlayEnabledChanged()",
          "captionsEnabledChanged()",
          "sentSegmentBreak()"}},
        {&TessarayPlaybackMgr::staticMetaObject, "TessarayPlaybackMgr", "QObject",
         {"videoOutputChanged()",
          "resolutionChanged()",
          "pixelFormatChanged()",
          "frameRateChanged()",
          "videoCodecChanged()",
          "qualityChanged()",
          "numAudioChannelsChanged()",
          "wrappingFormatChanged()",
          "playStateChanged()",
          "fastForwardChanged()",
          "rewindChanged()",
          "playbackSpeedChanged()",
          "playModeChanged()",
          "clipDurationChanged()",
          "clipStartTimecodeChanged()",
          "clipEndTimecodeChanged()",
          "currentTimecodeChanged()",
          "dropChanged()",
          "clipInPointEnabledChanged()",
          "clipOutPointEnabledChanged()",
          "playlistInPointEnabledChanged()",
          "playlistOutPointEnabledChanged()",
          "clipStartPositionChanged()",
          "clipEndPositionChanged()",
          "playlistPositionChanged(bool)",
          "playlistPositionChanged()",
          "playlistStartPositionChanged(bool)",
          "playlistStartPositionChanged()",
          "playlistEndPositionChanged(bool)",
          "playlistEndPositionChanged()",
          "characterOverlayEnabledChanged()",
          "captionsEnabledChanged()",
          "fileFinished()",
          "jumpComplete()",
          "usePsfChanged()",
          "jumpTCComplete()",
          "loadRefused(QString)"}},
        {&TessarayOutputMgr::staticMetaObject, "TessarayOutputMgr", "QObject",
         {"outputFrameSync()", "charTimecodeSizeUpdated(int,int)", "charRemTimecodeSizeUpdated(int,int)",
          "fileNameSizeUpdated(int,int)", "gpsSizeUpdated(int,int)", "userTextSizeUpdated(int,int)",
          "masterAudioLevelsWidthUpdated(int)", "masterAudioLevelsHeightUpdated(int)",
          "proxyAudioLevelsWidthUpdated(int)", "proxyAudioLevelsHeightUpdated(int)",
          "playbackAudioLevelsWidthUpdated(int)", "playbackAudioLevelsHeightUpdated(int)",
          "currentTimecodeChanged()"}},
        {&TessarayOutputStreamer::staticMetaObject, "TessarayOutputStreamer", "QObject", {}},
        {&TessarayBMDOutputStreamer::staticMetaObject, "TessarayBMDOutputStreamer", "TessarayOutputStreamer", {}},
        {&NoOutputStreamer::staticMetaObject, "NoOutputStreamer", "TessarayOutputStreamer", {}},
        {&TessarayInputSrc::staticMetaObject, "TessarayInputSrc", "QObject",
         {"streamingChanged()", "genlockedChanged()"}},
        {&TessarayBMDInputSrc::staticMetaObject, "TessarayBMDInputSrc", "TessarayInputSrc", {}},
        {&TessarayDriveMgr::staticMetaObject, "TessarayDriveMgr", "QObject",
         {"driveArrived(QChar)", "driveRemoved(QChar)", "driveEjected()", "driveEjectFailed()", "driveFormatted()",
          "driveFormatFailed()", "driveMappingChanged()", "drivesChanged()"}},
        {&TessarayDeckCtrlSystem::staticMetaObject, "TessarayDeckCtrlSystem", "QObject", {}},
        {&TessarayJogShuttle::staticMetaObject, "TessarayJogShuttle", "QThread",
         {"setCurrentChannelByIndex(int)",
          "toggleChannelView()",
          "switchToPlaybackView()",
          "switchToCaptureView()",
          "switchBack()",
          "switchToClipManagerView()",
          "switchToPlaylistManagerView()",
          "startRecord()",
          "stopRecord()",
          "remotePlayButtonClicked()",
          "remoteReversePlayButtonClicked()",
          "remotePauseButtonClicked()",
          "remoteFastForwardButtonClicked()",
          "remoteRewindButtonClicked()",
          "remoteStepForwardSingle()",
          "remoteStepReverseSingle()",
          "remoteSetInButtonClicked()",
          "remoteSetOutButtonClicked()",
          "remoteResetInButtonClicked()",
          "remoteResetOutButtonClicked()",
          "remoteJogForward(float)",
          "remoteJogReverse(float)",
          "remoteShuttleForward(float)",
          "remoteShuttleReverse(float)",
          "remoteInOutRecord()",
          "playButtonClicked()",
          "reversePlayButtonClicked()",
          "pauseButtonClicked()",
          "fastForwardButtonClicked()",
          "rewindButtonClicked()",
          "stepForwardSingle()",
          "stepReverseSingle()",
          "setNormalPlayMode()",
          "setLoopMode()",
          "setRLoopMode()",
          "jogForward(float)",
          "jogReverse(float)",
          "shuttleForward(float)",
          "shuttleReverse(float)"}},
        {&TessarayAudioStats::staticMetaObject, "TessarayAudioStats", "QObject", {"dataChanged()"}},
    };
    return table;
}

// Collects the signals a class declares itself, in index order, leaving out those of its bases.
std::vector<QMetaMethod> ownSignals(const QMetaObject& meta)
{
    std::vector<QMetaMethod> found;
    // methodCount() includes the inherited methods, and methodOffset() is the index of the first
    // one that is the class's own. Starting at zero would put QObject's signals, such as
    // destroyed, at the head of each list.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        // Slots and invokable methods share the same index range, so they are filtered out here;
        // adding one to a class does not disturb the expected list.
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            found.push_back(meta.method(i));
    }
    return found;
}

} // namespace

// Compares each class with its table row: name, direct base, then the whole list of signals.
TEST(EngineFacesTest, EachClassDeclaresItsSignalsInOrderWithTheirArgumentTypes)
{
    for (const Face& face : faces()) {
        // Names the class in a failure message, since the same checks run for each row.
        SCOPED_TRACE(face.className);
        EXPECT_STREQ(face.meta->className(), face.className);
        // Fatal, because the next check reads through this pointer.
        ASSERT_NE(face.meta->superClass(), nullptr);
        // Only the direct base is compared. For TessarayBMDInputSrc that is TessarayInputSrc and
        // not QObject, so a base that lost its own meta-object would show up here.
        EXPECT_STREQ(face.meta->superClass()->className(), face.superClassName);
        std::vector<std::string> declared;
        for (const QMetaMethod& method : ownSignals(*face.meta))
            declared.push_back(method.methodSignature().toStdString());
        // Comparing whole vectors catches a missing, an extra and a moved signal alike, and prints
        // both lists when they differ.
        EXPECT_EQ(declared, face.signalList);
    }
}

// A queued connection copies the arguments into an event, which Qt can do only for types it knows
// by metatype. With an unknown one the connection is refused at run time, not at compile time, so
// it is checked here for each argument.
TEST(EngineFacesTest, EverySignalArgumentHasTheMetatypeItsDeclarationNames)
{
    guiApp(); // registers the interface's metatypes
    for (const Face& face : faces()) {
        for (const QMetaMethod& method : ownSignals(*face.meta)) {
            // Signals without arguments pass through this loop untouched. The index printed on
            // failure counts from zero.
            for (int i = 0; i < method.parameterCount(); ++i) {
                EXPECT_NE(method.parameterType(i), int(QMetaType::UnknownType))
                    << face.className << "::" << method.methodSignature().toStdString() << " argument " << i;
            }
        }
    }
}

// A class without the Q_OBJECT macro inherits the meta-object of its nearest base that has one.
// These implementations therefore answer with the base's name, and inherits("QuadSplitOutput")
// would be false even on such an object.
TEST(EngineFacesTest, ImplementationsWithoutAFaceOfTheirOwnReportTheirBase)
{
    // Declared before the engine that is given its address, so that it is destroyed after it.
    NullOutputMgr output{0};
    // The concrete engine class is not named here, so its meta-object has to come from a live
    // instance through the virtual metaObject(). The other rows read the static member and need no
    // object.
    const std::shared_ptr<TessarayCaptureMgr> engine = createCaptureMgr(0, &output);
    // One implementation and the class name it should report; the first field is only the label
    // printed on failure.
    struct Shared {
        const char* implementation;
        const QMetaObject* meta;
        const char* className;
    };
    const Shared cases[] = {
        {"the capture engine", engine->metaObject(), "TessarayCaptureMgr"},
        {"TessarayOutputMgrImplOld", &TessarayOutputMgrImplOld::staticMetaObject, "TessarayOutputMgr"},
        {"TessarayOutputMgrImpl", &TessarayOutputMgrImpl::staticMetaObject, "TessarayOutputMgr"},
        {"CompositeOutputStreamer", &CompositeOutputStreamer::staticMetaObject, "TessarayOutputStreamer"},
        {"QuadSplitOutput", &QuadSplitOutput::staticMetaObject, "TessarayOutputStreamer"},
        {"VirtualOutputStreamer", &VirtualOutputStreamer::staticMetaObject, "TessarayOutputStreamer"},
        {"VirtualOutputStreamerConfigurable", &VirtualOutputStreamerConfigurable::staticMetaObject,
         "TessarayOutputStreamer"},
        {"TessaraySignalGeneratorSrc", &TessaraySignalGeneratorSrc::staticMetaObject, "TessarayInputSrc"},
    };
    // Give one of these classes a meta-object of its own and its row fails here, since className()
    // would then return the new name.
    for (const Shared& c : cases)
        EXPECT_STREQ(c.meta->className(), c.className) << c.implementation;
    // The sink is a further base of the capture manager, and its part of the object may lie at
    // another address than the QObject part. qt_metacast() must return the adjusted pointer that
    // static_cast gives; for a name it does not know it returns null.
    EXPECT_EQ(engine->qt_metacast("TessarayInputSink"), static_cast<TessarayInputSink*>(engine.get()));
}
