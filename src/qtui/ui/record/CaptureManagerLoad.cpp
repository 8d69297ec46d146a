// Loading and unloading a channel's capture engine, its insert settings, preview mode and
// playthrough audio, a pulled recording drive, the file list of a take, stills and the path
// tokens.

#include "qtui/ui/record/CaptureManager.h"

#include "qtui/ui/models/ILogger.h"
#include "qtui/ui/record/CaptureChannel.h"
#include "qtui/ui/record/CaptureCheckCodes.h"
#include "qtui/ui/record/RecordGang.h"
#include "qtui/ui/record/CaptureHelpers.h"
#include "qtui/ui/record/CaptureLoadRecords.h"
#include "qtui/ui/record/CaptureUnit.h"
#include "qtui/ui/record/RecordFileListXml.h"

#include "base/CreateDeepDir.h"
#include "base/TessarayDbg.h"
#include "capture/TessarayCaptureMgr.h"
#include "library/TessarayDriveDB.h"
#include "library/TimecodeRestripe.h"
#include "settings/AutomationSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/DriveList.h"
#include "settings/EncodeSettings.h"
#include "settings/ImageCaptureSettings.h"
#include "settings/InputSettings.h"
#include "settings/InsertModeSettings.h"
#include "settings/PlaybackAudioRoutingModel.h"
#include "settings/ProjectSettings.h"
#include "settings/RemoteCtrlSettings.h"
#include "utils/FrameRate.h"
#include "utils/PathHelpers.h"
#include "utils/Syscfg.h"

#include <QChar>

namespace {

// The picture setting with this value makes inputSourceSettings() pass the sequence's path instead
// of the single picture's.
constexpr int32_t kPictureSequence = 3;
// Pixel formats whose input range the channel chooses: RGB 10 bit, ARRIRAW and RGB 12 bit.
bool hasInputRange(int32_t pixelFormat) { return pixelFormat == 3 || pixelFormat == 6 || pixelFormat == 7; }

// inputSourceSettings() hands the tone, break and mute arrays over as bare pointers with no
// length, so the channel counts on both sides have to agree at compile time.
static_assert(InputSettings::kGeneratorChannels == size_t(kToneChannels));

// Field by field, for sameInput(). A generator setting that is not compared here would not reopen
// a running source when it changes.
bool sameGenerator(const InputSrcSubSettings& a, const InputSrcSubSettings& b)
{
    return a.enabled == b.enabled && a.picture == b.picture && a.picturePath == b.picturePath &&
           a.audioFilePath == b.audioFilePath && a.enabledTone == b.enabledTone && a.toneSettings == b.toneSettings &&
           a.breakSettings == b.breakSettings && a.muteSettings == b.muteSettings && a.dropFrame == b.dropFrame &&
           a.duration == b.duration && a.frequency == b.frequency;
}

// Decides in startInputSource() whether a running source can be kept. A new input setting has to
// be added here as well, or a reload that changes nothing else would leave the source running with
// the old value.
bool sameInput(const TessarayInputSrcSettings& a, const TessarayInputSrcSettings& b)
{
    return a.resolution == b.resolution && a.width == b.width && a.height == b.height &&
           a.interlaced == b.interlaced && a.frameRate == b.frameRate && a.psf == b.psf &&
           a.pixelFormat == b.pixelFormat && a.stereo3D == b.stereo3D && a.numAudioChannels == b.numAudioChannels &&
           a.videoInput == b.videoInput && a.audioInput == b.audioInput &&
           a.analogAudioSource == b.analogAudioSource && a.dolbyEMask == b.dolbyEMask &&
           sameGenerator(a.signalGenerator, b.signalGenerator) && a.syncSource == b.syncSource &&
           a.audioDelays == b.audioDelays && a.captionsMode == b.captionsMode &&
           a.audioFrequency == b.audioFrequency && a.inputRange == b.inputRange && a.ccLine == b.ccLine &&
           a.forceRP188 == b.forceRP188;
}

// A folder path that ends with one separator.
std::string withSeparator(std::string folder)
{
    // "E:" becomes "E:\", while "E:\" and "E:/" stay as they are. The empty test comes first
    // because back() must not be called on an empty string; an empty folder becomes a lone "\".
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/'))
        folder += '\\';
    return folder;
}

} // namespace

TessarayInputSrcSettings CaptureManager::inputSourceSettings() const
{
    const InputSettings* input = inputSettings();
    // The two paths are kept in named strings because the generator record is built from their
    // c_str() pointers, which have to stay valid until it is constructed.
    const std::string picture = (input->picture() == kPictureSequence ? input->sequenceFilesPath()
                                                                      : input->pictureFilePath())
                                    .toStdString();
    const std::string audioFile = input->audioFilePath().toStdString();
    const InputSrcSubSettings generator(input->enabledSignalGenerator(), input->picture(), picture.c_str(),
                                        audioFile.c_str(), input->enabledTone(), input->toneArray().data(),
                                        input->breakArray().data(), input->muteArray().data(), input->dropFrame(),
                                        input->duration(), input->frequency());
    // Read once, so that the format passed on and the test for the input range below agree.
    const int32_t pixelFormat = input->activePixelFormat();
    // Settings that do not apply go in as 0: the Dolby E mask while Dolby E is off, and the input
    // range for a pixel format without a choice of range. Switching either off therefore also
    // counts as a change in sameInput().
    return TessarayInputSrcSettings(input->activeResolution(), input->activeFrameRate(), input->psf(), pixelFormat,
                                    input->activeVideoInput(), input->activeAudioInput(),
                                    input->activeAnalogAudioSource(), input->activeSyncSource(),
                                    input->dolbyEEnabled() ? int32_t(input->dolbyEMask()) : 0, generator,
                                    input->audioDelays(), 0, 0,
                                    hasInputRange(pixelFormat) ? channelSettings()->inputRange() : 0, 21,
                                    automation()->forceRP188());
}

// A snapshot of the insert settings, used by load() and by updateInsertSettings(). Without insert
// settings only the mode and the routing are filled in, and the other fields keep their defaults.
InsertParams CaptureManager::insertParams() const
{
    InsertParams params;
    params.insertMode = isInsertMode();
    // No routing from insertRouting() leaves the record's default routing in place.
    if (const auto routing = insertRouting())
        params.audioRouting = *routing;
    const InsertModeSettings* insert = m_channel->insertModeSettings();
    if (!insert)
        return params;
    // Every in and out point and the restripe timecode are read with this one base, taken from the
    // active input format, so their frame counts can be compared with each other.
    const int32_t base = getTimecodeBase(inputSettings()->activeFrameRate(), inputSettings()->interlaced());
    // The constructor keeps the drop flag only at bases 30 and 60.
    const auto at = [base](const QString& text) { return TessarayTimecode(text.toStdString(), base); };
    params.useSourceTimecode = insert->useSrcTC();
    params.insertTimecode = insert->insertTC();
    params.videoIn = at(insert->inVideo());
    params.videoOut = at(insert->outVideo());
    params.audioIn = at(insert->inAudio());
    params.audioOut = at(insert->outAudio());
    params.restripe = at(insert->restripeTC());
    params.tapeId = insert->tapeID().toStdString();
    params.videoActive = insert->videoActive();
    params.audioActive = insert->audioActive();
    return params;
}

// The playback routing applies only when insert mode and the playback preview come together; in
// every other case the channel's playthrough routing is used.
TessarayAudioRoutingData CaptureManager::playthroughRouting() const
{
    const ChannelSpecificSettings* channel = channelSettings();
    const bool playback = isInsertMode() && m_previewMode == PBPreviewMode;
    return (playback ? channel->playbackAudioRouting() : channel->playthroughAudioRouting())->routingData();
}

// Brings the source to the started state with these settings. The caller has checked that there is
// a source. False means that the error has already been reported and the engine must not be
// loaded.
bool CaptureManager::startInputSource(const TessarayInputSrcSettings& settings)
{
    // A source that already runs with equal settings is left alone, so a reload for a new file
    // name or tape ID does not interrupt the input. Its settings are read only after the checks
    // that it is started and open.
    if (m_inputSource->isStarted() && m_inputSource->isOpen() && sameInput(settings, *m_inputSource->settings()))
        return true;
    if (m_inputSource->isStarted())
        m_inputSource->stop();
    if (m_inputSource->isOpen())
        m_inputSource->close();
    // start() is tried only after open() succeeded. If start() fails, the source may stay open;
    // the next call then finds it open and closes it before opening again.
    if (m_inputSource->open(settings, m_engine.get()) < 0 || m_inputSource->start() < 0) {
        TSY_LOG("[Ch%d] %s: input source not available\n", channelIndex(), "CaptureManager::load");
        emit captureError(channelSpec(), capture_check::NoInputStream, QString());
        return false;
    }
    return true;
}

// Collects everything in one CaptureLoadParams, starts the input source and only then loads the
// engine. Each early return leaves the engine as it was.
void CaptureManager::load(const std::string& filename, const std::string& tapeId)
{
    if (!filename.empty())
        TSY_LOG("[Ch%d] %s: LOAD: setting filename to '%s'\n", channelIndex(), "CaptureManager::load",
                filename.c_str());
    if (!tapeId.empty())
        TSY_LOG("[Ch%d] %s: LOAD: setting Tape ID to '%s'\n", channelIndex(), "CaptureManager::load", tapeId.c_str());
    // Done before the return below, so that a channel whose video input has become invalid leaves
    // its gang too.
    if (m_gang && !canBeGanged())
        m_gang->removeChannel(this);
    // An invalid video input or a channel without a source ends the load quietly, with no error
    // signal; only a source that fails to start reports one.
    if (inputSettings()->activeVideoInput() == capture_check::VideoInputInvalid || !m_inputSource)
        return;

    CaptureLoadParams params;
    params.input = inputSourceSettings();
    const bool localTime = automation()->genTCSource() == GenTimecodeSourceLocal;
    const int32_t recMode = int32_t(firstEncoder()->recordMode());
    const InsertModeSettings* insert = m_channel->insertModeSettings();
    // In insert mode an empty name stands for the insert clip's own file. A name that is given
    // wins in both modes, and the insert flag is then still passed on.
    if (isInsertMode() && filename.empty())
        updateRecordParams(insert ? insert->filePath() : std::string(), tapeId, true, localTime, recMode);
    else
        updateRecordParams(filename, tapeId, isInsertMode(), localTime, recMode);
    // A unit that gives no parameters is left out. The map is keyed by the encoder's index and not
    // by a running count, so with encoders 0 and 2 the keys stay 0 and 2.
    for (CaptureUnit* unit : m_units) {
        RecordParams record;
        if (!unit->recordParams(record))
            continue;
        // The engine writes where the file system finds the stored paths.
        record.primaryPath = hostPath(record.primaryPath);
        record.secondaryPath = hostPath(record.secondaryPath);
        params.recordParams[int(unit->index())] = record;
    }
    const ChannelSpecificSettings* channel = channelSettings();
    const bool rs422Slave = channel->remoteCtrl()->rs422Mode() == RemoteCtrlSettings::Slave;
    params.timecode = timecodeRecordOf(*automation(), channelIndex(), rs422Slave);
    params.trigger = triggerRecordOf(*automation());
    params.insert = insertParams();
    params.playthroughRouting = playthroughRouting();
    // With the high frame rate system setting this output value is fixed at 1 and the channel's
    // 4:4:4 choice is not consulted.
    params.playerOutput1 = isSyscfgHighFps() ? 1 : int32_t(channel->output444());
    params.playerOutput2 = channel->outputRange();
    params.fillDroppedFrames = inputSettings()->frameDropBehavior() == InputSettings::DropIgnore;

    // The engine is loaded only behind a running source; on failure the error signal has already
    // been sent.
    if (!startInputSource(params.input))
        return;
    m_engine->setRecordOption(automation()->proTools() ? 1 : 0);
    m_engine->load(params);
}

// The entry for the channel's side of the interface. Empty strings act like omitted arguments, so
// in insert mode the insert clip's file is used.
void CaptureManager::load(const QString& filename, const QString& tapeId)
{
    load(filename.toStdString(), tapeId.toStdString());
}

// A failure is only logged; the caller gets no result and no signal.
void CaptureManager::openOutput()
{
    const TessarayResult result = m_engine->openPlayer();
    if (result != TSY_OK)
        TSY_LOG("[Ch%d] %s: the live output did not open (0x%08x)\n", channelIndex(), "CaptureManager::openOutput",
                uint32_t(result));
}

void CaptureManager::closeOutput() { m_engine->closePlayer(); }

// The reverse of load(): the source, which was opened with the engine, is stopped and closed
// before the engine unloads. Each step checks the state first, so a second call does nothing more
// to a source that is already closed.
void CaptureManager::unload()
{
    if (m_inputSource) {
        if (m_inputSource->isStarted())
            m_inputSource->stop();
        if (m_inputSource->isOpen())
            m_inputSource->close();
    }
    // An idle engine holds nothing to unload: a channel's first load at start comes as a reload,
    // when the project's settings are first read.
    if (!m_engine->isIdle())
        m_engine->unload();
}

// Hands the engine a fresh snapshot without a reload, so the input source keeps running.
void CaptureManager::updateInsertSettings() { m_engine->updateInsertSettings(insertParams()); }

void CaptureManager::restripe()
{
    const InsertModeSettings* insert = m_channel->insertModeSettings();
    // The two timecodes are compared as text, before any parsing.
    if (!isInsertMode() || !insert || insert->restripeTC().toStdString() == m_channel->clipStartTimecode())
        return;
    // Remembered because the playback preview is switched off while the clip's file is re-stamped,
    // and is restored at the end whether or not that succeeded.
    const QmlAssemblePreviewMode previous = m_previewMode;
    if (previous == PBPreviewMode)
        setPreviewMode(EEPreviewMode);
    const int32_t base = getTimecodeBase(inputSettings()->activeFrameRate(), inputSettings()->interlaced());
    // The constructor keeps the drop flag only at bases 30 and 60.
    const TessarayTimecode timecode(insert->restripeTC().toStdString(), base);
    const int32_t wrapper = firstEncoder()->activeWrapper();
    // For a wrapper outside 1 to 20 the file and its take row stay untouched, and nothing is
    // reported.
    if (wrapper >= 1 && wrapper <= 20) {
        // The file is opened by its host path, but its take row is looked up by the stored path.
        // The row changes only after the file did, so the database does not announce a start that
        // the file lacks.
        if (restripeTimecode(hostPath(insert->filePath()), timecode, wrapper)) {
            storeRestripedStart(insert->filePath(), timecode);
        } else {
            TSY_LOG("[Ch%d] %s: '%s' could not be restriped to %s\n", channelIndex(), "CaptureManager::restripe",
                    insert->filePath().c_str(), timecode.toString().c_str());
            if (ILogger* logger = m_channel->logger())
                logger->logError(tr("the timecode of the clip could not be restriped"));
        }
    }
    if (previous == PBPreviewMode)
        setPreviewMode(PBPreviewMode);
}

void CaptureManager::storeRestripedStart(const std::string& file, const TessarayTimecode& start)
{
    TYDbTakeInfo take;
    if (!m_clipDatabase || !m_clipDatabase->findTakeByFile(file, take, false))
        return;
    // The start is stored as a frame count: 01:00:00:00 at base 25 is 3600 x 25 = 90000.
    take.startTimecodeFrames = int64_t(start.toFrames()); // 0 for a dated timecode
    if (!m_clipDatabase->saveTake(take, false))
        TSY_LOG("[Ch%d] %s: the restriped start of '%s' could not be stored\n", channelIndex(),
                "CaptureManager::restripe", file.c_str());
}

bool CaptureManager::supportsSignalDetection() const
{
    return m_inputSource && m_inputSource->supportsSignalDetection();
}

// Takes over the format the source detects and reloads the channel if that changed anything. When
// no format is detected, the settings stay as they are.
void CaptureManager::autoDetectSignal()
{
    if (!supportsSignalDetection())
        return;
    DetectedFormat detected;
    if (!m_inputSource->getDetectedFormat(detected))
        return;
    InputSettings* input = inputSettings();
    bool changed = false;
    // Calls a setter only for a value that differs and notes the change, so several differences
    // still lead to a single reload.
    const auto adopt = [&](auto detectedValue, auto currentValue, auto setter) {
        if (detectedValue == currentValue)
            return;
        (input->*setter)(detectedValue);
        changed = true;
    };
    adopt(detected.resolution, input->activeResolution(), &InputSettings::setActiveResolution);
    adopt(detected.frameRate, input->activeFrameRate(), &InputSettings::setActiveFrameRate);
    adopt(detected.pixelFormat, input->activePixelFormat(), &InputSettings::setActivePixelFormat);
    adopt(detected.flag, input->psf(), &InputSettings::setPsf);
    // The source is closed first, so load() opens it anew with the adopted format. When the
    // detected format equals the settings, the running input is not interrupted.
    if (changed) {
        unload();
        load();
    }
}

void CaptureManager::setPreviewMode(QmlAssemblePreviewMode mode)
{
    // Setting the same mode again neither reaches the engine nor emits the signal.
    if (mode == m_previewMode)
        return;
    // Stored before the signal goes out, so that handlers reading previewMode see the new value.
    m_previewMode = mode;
    const ChannelSpecificSettings* channel = channelSettings();
    const PlaybackAudioRoutingModel* routing =
        mode == PBPreviewMode ? channel->playbackAudioRouting() : channel->playthroughAudioRouting();
    m_engine->setPreviewMode(int(mode), routing->routingData());
    emit previewModeChanged();
}

void CaptureManager::updatePlaythroughAudioRouting()
{
    // Without channel settings there is no routing to read, so the call does nothing.
    if (channelSettings())
        m_engine->updatePlaythroughAudioRouting(playthroughRouting());
}

void CaptureManager::resetTimecodeGenerator() { m_engine->resetTimecodeGenerator(); }

// Warns the operator once, then tells the engine about each enabled encoder that uses the drive.
// The loop does not stop at the first match, because several encoders can record to one drive.
void CaptureManager::handleDiskRemoval(QChar driveLetter)
{
    const char letter = char(driveLetter.toLatin1());
    TSY_LOG("[Ch%d] %s: Drive %c: removal notification\n", channelIndex(), "CaptureManager::handleDiskRemoval", letter);
    // QString::arg() fills the lowest numbered marker present, so the single %2 receives the
    // drive, for example "E:\".
    if (ILogger* logger = m_channel->logger())
        logger->logWarning(tr("drive %2 was removed").arg(QString(driveLetter) + QStringLiteral(":\\")));
    // Both sides are compared in upper case, so a notice for "e" matches a drive stored as "E".
    const QChar wanted = driveLetter.toUpper();
    for (CaptureUnit* unit : m_units) {
        if (!unit->encodeSettings()->enabled())
            continue;
        const DriveAssignmentSettings* drives = unit->driveAssignment();
        if (QChar(drives->primaryDriveLetter()).toUpper() == wanted) {
            TSY_LOG("[Ch%d] %s: Primary Drive %c: removed\n", channelIndex(), "CaptureManager::handleDiskRemoval",
                    letter);
            m_engine->removedDiskPrimary(unit->index());
        }
        // Tested independently of the primary drive: an encoder with both roles on the removed
        // drive gets both calls.
        if (QChar(drives->secondaryDriveLetter()).toUpper() == wanted) {
            TSY_LOG("[Ch%d] %s: Secondary Drive %c: removed\n", channelIndex(), "CaptureManager::handleDiskRemoval",
                    letter);
            m_engine->removedDiskSecondary(unit->index());
        }
    }
}

std::string CaptureManager::recordFileListXml() const
{
    std::vector<EncoderFileLists> encoders;
    for (CaptureUnit* unit : m_units) {
        if (!unit->encodeSettings()->enabled())
            continue;
        EncoderFileLists lists;
        lists.index = unit->index();
        lists.writeMode = unit->driveAssignment()->activeWriteMode();
        m_engine->getEncoderFiles(unit->index(), lists.primary, lists.secondary);
        // A take's list holds every encoder's files or none.
        if (lists.primary.empty())
            return {};
        encoders.push_back(std::move(lists));
    }
    // The leading :: selects the free function; without it the name would find this member
    // function.
    return ::recordFileListXml(encoders);
}

void CaptureManager::saveFrame()
{
    const ImageCaptureSettings* still = channelSettings()->imageCapture();
    const DriveAssignmentSettings* drive = still->driveAssignments();
    // The drive's root as the drive list stores it ("E:\"), or its letter when it is not there.
    std::string root = std::string(1, drive->primaryDriveLetter()) + ":\\";
    if (const DriveList* drives = driveList())
        if (const auto record = drives->driveAt(drive->activePrimaryDrive()))
            root = withSeparator(record->rootPath);
    // Root and template are joined before the tokens are filled in: "E:\" and "stills" give
    // "E:\stills\".
    std::string folder = withSeparator(root + still->filepathTemplate().toStdString());
    std::string name = still->filenameTemplate().toStdString();
    // "shot" becomes "shot.bmp". The length test comes first because size() - 4 would wrap around
    // for a shorter name.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".bmp") != 0)
        name += ".bmp";
    TSY_LOG("BMP path with wildcards: %s %s\n", folder.c_str(), name.c_str());
    // The tokens are filled in for the first encoder. On a channel without encoders this is null,
    // and both texts keep their tokens.
    const EncodeSettings* encoder = m_units.empty() ? nullptr : m_units.front()->encodeSettings();
    // The folder's tokens are filled in before the check below, so that the folder looked for and
    // created is the final one.
    expandWildcards(folder, encoder);
    if (!isExistingFolder(hostPath(folder)) && createDeepDir(hostPath(folder)) != TSY_OK)
        if (ILogger* logger = m_channel->logger())
            logger->logError(tr("path cannot be created"));
    expandWildcards(name, encoder);
    m_engine->saveFrame(hostPath(folder + '\\' + name));
}

void CaptureManager::expandWildcards(std::string& text, const EncodeSettings* encodeSettings) const
{
    // The unit is found by the address of its settings object, so a copy of the settings would not
    // match. With null or settings of no unit here, the text stays unchanged.
    for (CaptureUnit* unit : m_units)
        if (unit->encodeSettings() == encodeSettings) {
            text = unit->expandWildcards(text);
            return;
        }
}
