/*
 * Ties one encoder of a channel to the engine and prepares what it is going to record.
 * updateRecordParams turns the settings, the name templates or a custom name into file paths, take
 * records and one set of record parameters, which recordParams later hands out. The same file
 * entries serve the existing-file check, the shown names and the time left. Engine signals arrive
 * queued and, where they carry an encoder index, the slots shown drop those of other encoders.
 * Settings are fetched through the host on each use, and several methods need the project and
 * channel to be present.
 */
#include "qtui/ui/record/CaptureUnit.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/record/CaptureHelpers.h"
#include "qtui/ui/record/CaptureTakeRecord.h"
#include "qtui/ui/record/CaptureTokenValues.h"
#include "qtui/ui/record/CaptureUnitHost.h"
#include "qtui/ui/record/EncoderAudioModel.h"
#include "qtui/ui/record/EncoderParamsFromSettings.h"
#include "qtui/ui/record/RecordNamePieces.h"

#include "base/CreateDeepDir.h"
#include "base/TessarayDbg.h"
#include "capture/FileNameTemplate.h"
#include "capture/TessarayCaptureMgr.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/DriveList.h"
#include "settings/EncodeSettings.h"
#include "settings/InputSettings.h"
#include "settings/NameTemplateSettings.h"
#include "settings/ProjectSettings.h"
#include "utils/InputParamsDB.h"
#include "utils/MediaCodeTexts.h"
#include "utils/PathHelpers.h"
#include "writers/RecordingFiles.h"

#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <ctime>

namespace {

// The date and time tokens of `text` from the local clock.
std::string withLocalTimeNow(const std::string& text)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own structure, so another thread converting a time cannot
    // overwrite it.
    localtime_r(&now, &local);
    return expandDateTimeTokensTm(text, local);
}

} // namespace

CaptureUnit::CaptureUnit(TessarayCaptureMgr* engine, size_t index, CaptureUnitHost* host, QObject* parent,
                         AudioChannelModel* inputAudio)
    : QObject(parent), m_engine(engine), m_index(index), m_host(host)
{
    if (inputAudio)
        m_audioModel = new EncoderAudioModel(inputAudio, host, index);
    connectEngine();
    // These connections are made once, to the objects the host holds at construction, so the
    // settings must exist by then for their signals to arrive.
    if (ChannelSpecificSettings* channel = m_host->channelSettings()) {
        connect(channel, &ChannelSpecificSettings::lowPrimaryDiskSpace, this, &CaptureUnit::lowDiskSpace);
        connect(channel, &ChannelSpecificSettings::lowSecondaryDiskSpace, this, &CaptureUnit::lowDiskSpace2);
    }
    if (EncodeSettings* encoder = encodeSettings())
        connect(encoder, &EncodeSettings::nameChanged, this, &CaptureUnit::nameChanged);
}

EncoderAudioModel* CaptureUnit::audioModel() const { return m_audioModel; }

void CaptureUnit::connectEngine()
{
    // Queued delivery runs the slots later, in the event loop of this object's thread, and not
    // inside the engine's emit. Getters called from them therefore read the engine as it is at
    // delivery, which may be newer than the change that was signalled.
    const auto queued = Qt::QueuedConnection;
    TessarayCaptureMgr* engine = m_engine;
    connect(
        engine, &TessarayCaptureMgr::recordStateChanged, this,
        [this] {
            emit recordStateChanged();
            emit recordInfoChanged();
            emit recordInfo2Changed();
        },
        queued);
    connect(
        engine, &TessarayCaptureMgr::loaded, this,
        [this] {
            emit recordInfoChanged();
            emit recordInfo2Changed();
        },
        queued);
    connect(engine, &TessarayCaptureMgr::numQueuedEncChanged, this, &CaptureUnit::numQueuedEncChanged, queued);
    connect(engine, &TessarayCaptureMgr::numQueuedWriteChanged, this, &CaptureUnit::numQueuedWriteChanged, queued);
    connect(engine, &TessarayCaptureMgr::rolledOverChanged, this, &CaptureUnit::rolledOverChanged, queued);
    connect(engine, &TessarayCaptureMgr::begunOpening, this, &CaptureUnit::onBegunOpening, queued);
    connect(engine, &TessarayCaptureMgr::begunClosing, this, &CaptureUnit::onBegunClosing, queued);
    connect(engine, &TessarayCaptureMgr::endedOpening, this, &CaptureUnit::onEndedOperation, queued);
    connect(engine, &TessarayCaptureMgr::endedClosing, this, &CaptureUnit::onEndedOperation, queued);
    connect(engine, &TessarayCaptureMgr::s_numWritesChanged, this, &CaptureUnit::onNumWritesChanged, queued);
    connect(engine, &TessarayCaptureMgr::s_dataRateChanged, this, &CaptureUnit::onDataRateChanged, queued);
    connect(engine, &TessarayCaptureMgr::recordFilenameChanged, this, &CaptureUnit::onRecordFilenameChanged, queued);
}

int CaptureUnit::channelIndex() const { return m_host->channelIndex(); }

// Null without a project, so callers that may run that early have to check it.
EncodeSettings* CaptureUnit::encodeSettings() const
{
    const ProjectSettings* project = m_host->projectSettings();
    return project ? project->encode(m_index) : nullptr;
}

DriveAssignmentSettings* CaptureUnit::driveAssignment() const
{
    const ChannelSpecificSettings* channel = m_host->channelSettings();
    return channel ? channel->driveAssignments(m_index) : nullptr;
}

NameTemplateSettings* CaptureUnit::nameTemplate() const
{
    const ProjectSettings* project = m_host->projectSettings();
    if (!project)
        return nullptr;
    // When the project shares its templates, every encoder uses set 0: encoder 2 then reads the
    // names of set 0, not of set 2.
    return project->nameTemplates(project->sameTemplatesForAllEncoders() ? 0 : m_index);
}

// True only if both the template's file name and the entered name are empty. Without templates
// nothing is waited for.
bool CaptureUnit::waitsForFileName() const
{
    const NameTemplateSettings* names = nameTemplate();
    return names && names->fileName().isEmpty() && m_enteredFileName.empty();
}

// Lists the files a take would create, which also depends on the encoder parameters, so
// updateRecordParams has to run first. An empty path, as the secondary one in single write mode,
// gives no files.
std::vector<std::string> CaptureUnit::plannedFiles(bool primary) const
{
    const std::string& path = primary ? m_primaryFile.filePath : m_secondaryFile.filePath;
    return path.empty() ? std::vector<std::string>() : recordingFiles(path, m_recordParams.encoderParams);
}

bool CaptureUnit::enabled() const
{
    const EncodeSettings* encoder = encodeSettings();
    return encoder && encoder->enabled();
}

// Spaces are allowed as long as there is no project to forbid them.
bool CaptureUnit::allowSpaces() const
{
    const ProjectSettings* project = m_host->projectSettings();
    return !project || project->allowSpaces();
}

QString CaptureUnit::name() const
{
    const EncodeSettings* encoder = encodeSettings();
    return encoder ? encoder->name() : QString();
}

// An encoder still counts as recording while the engine is stopping, until its own files are
// closed.
bool CaptureUnit::isRecording() const
{
    return (m_engine->isRecording() || m_engine->isStoppingRecording()) && m_engine->isEncoderOpen(m_index);
}

uint CaptureUnit::numQueuedEnc() const { return m_engine->getNumQueuedEnc(m_index); }

uint CaptureUnit::numQueuedWrite() const { return m_engine->getNumQueuedWrite(m_index); }

uint CaptureUnit::numWrites() const { return enabled() ? m_engine->getNumWrites(m_index) : 0; }

uint CaptureUnit::maxNumWrites() const { return enabled() ? m_engine->getMaxNumWrites(m_index) : 0; }

bool CaptureUnit::hasRolledOver() const { return m_engine->isRolledOver(m_index); }

float CaptureUnit::dataRateBytes() const
{
    if (!enabled())
        return 0.0f;
    const InputSettings* input = m_host->projectSettings()->input();
    const auto format = findInputParams(input->activeResolution(), input->activeFrameRate());
    // Integer division gives whole frames per second: 30000/1001 becomes 29. An unknown format or
    // a zero denominator gives 0, and with it a data rate of 0.
    const int32_t framesPerSecond =
        format && format->rateDenominator > 0 ? format->rateNumerator / format->rateDenominator : 0;
    return float(m_engine->getDataRate(m_index)) * float(framesPerSecond);
}

QString CaptureUnit::dataRate() const { return dataRateText(dataRateBytes()); }

QString CaptureUnit::shownName(bool primary) const
{
    std::string reportedPrimary;
    std::string reportedSecondary;
    m_engine->getRecordFilenames(m_index, reportedPrimary, reportedSecondary);
    const std::string& reported = primary ? reportedPrimary : reportedSecondary;
    // The name the engine reports wins over the planned one. The planned name is shown only while
    // the engine has none for this side.
    if (!reported.empty())
        return QString::fromStdString(reported);
    return QString::fromStdString(recordFileName(primary ? m_primaryFile.filePath : m_secondaryFile.filePath));
}

QString CaptureUnit::folderOf(const std::string& filePath)
{
    return QString::fromStdString(getDirectory(filePath, false, true));
}

QString CaptureUnit::timeLeft() const { return durationText(m_primaryFile.secondsLeft); }

QString CaptureUnit::timeLeft2() const { return durationText(m_secondaryFile.secondsLeft); }

QObject* CaptureUnit::channel() const { return m_host->channelObject(); }

// Built anew on each call, so the take and roll numbers and the scene names are those of the
// moment.
NameTokenTable CaptureUnit::tokenTable() const
{
    CaptureTokenSources sources;
    sources.project = m_host->projectSettings();
    sources.channel = m_host->channelSettings();
    sources.encoder = encodeSettings();
    sources.globalWildcards = m_host->globalWildcards();
    sources.projectName = m_host->projectName();
    sources.channelIndex = channelIndex();
    sources.take = m_host->userTakeNum();
    sources.roll = m_host->rollNum();
    return makeNameTokenTable(captureTokenValues(sources));
}

std::string CaptureUnit::driveRoot(int64_t position) const
{
    const DriveList* drives = m_host->driveList();
    // Position 0 means no drive. That, a missing drive list and an unknown position all give an
    // empty root.
    if (!drives || position == 0)
        return {};
    const auto drive = drives->driveAt({int32_t(position), 0});
    if (!drive)
        return {};
    // "E:" as "E:": the directories that follow start with their own separator.
    std::string root = drive->rootPath;
    return normalizePath(root, {.stripTrailingSeparators = true});
}

// Fresh entries have an empty path, which plannedFiles reads as "no files" and the drive check as
// "not selected".
void CaptureUnit::resetFiles()
{
    m_primaryFile = RecordFileInfo();
    m_secondaryFile = RecordFileInfo();
}

void CaptureUnit::buildFile(RecordFileInfo& file, int64_t position, const std::string& directory,
                            const std::string& name, const std::string& suffix, const NameTokenTable& tokens)
{
    RecordFilePieces pieces;
    pieces.drivePosition = position;
    pieces.root = driveRoot(position);
    pieces.directory = directory;
    pieces.name = name;
    pieces.suffix = suffix;
    pieces.extension = wrapperToFileExtension(encodeSettings()->activeWrapper());
    pieces.takeNumber = m_host->userTakeNum();
    // False means the path would leave the drive's folder. It is logged but not returned; a path
    // left empty by it is caught later by the drive check.
    if (!buildRecordFile(file, pieces, tokens, allowSpaces()))
        TSY_LOG("[Ch%d] CaptureUnit::updateRecordParams: refused the path of \"%s\" in \"%s\": it leads out of "
                "the drive's folder\n",
                channelIndex(), name.c_str(), directory.c_str());
}

// Describes one side of the take for the clip database. It reads the finished path from the file
// entry, so buildFile has to run for that side first.
TYDbTakeInfo CaptureUnit::takeRecord(const RecordFileInfo& file, bool primary,
                                     const TessarayEncoderParams& params) const
{
    const ProjectSettings& project = *m_host->projectSettings();
    CaptureTakeFacts facts;
    facts.filePath = file.filePath;
    // Filled in once, when the encoder parameters got it: a value holding a token stays as it is.
    facts.tapeName = params.tapeName;
    if (takeIncLogEnabled())
        TSY_LOG("[Ch%d] CaptureUnit::updateRecordParams: expanded tapeid=%s\n", channelIndex(),
                facts.tapeName.c_str());
    facts.projectId = m_host->projectId();
    facts.channelIndex = channelIndex();
    facts.takeNumber = m_host->userTakeNum();
    facts.primary = primary;
    facts.master = encodeSettings()->descriptor().isMaster;
    facts.videoInput = project.input()->activeVideoInput();
    facts.audioInput = project.input()->activeAudioInput();
    facts.timecodeSourceKind = timecodeSourceKind(int32_t(project.tcSource()), m_host->timecodeDeviceMode());
    return captureTakeRecord(facts, params);
}

// Rebuilds all that is known of a take before it starts. The order matters: the drives and the
// write mode are settled first, then the paths are built from them, then the take records from the
// paths. For a disabled encoder nothing changes.
void CaptureUnit::updateRecordParams(const std::string& customFileName, const std::string& tapeId, bool dropFrame,
                                     bool insert, int32_t recordMode)
{
    if (!enabled())
        return;
    ProjectSettings& project = *m_host->projectSettings();
    const NameTemplateSettings& names = *nameTemplate();
    DriveAssignmentSettings& drives = *driveAssignment();
    const bool insertOrSeek = m_host->insertOrSeekInFile();

    EncoderParamsContext context;
    context.encoderIndex = m_index;
    context.insertOrSeekInFile = insertOrSeek;
    context.dropFrame = dropFrame;
    if (insert)
        context.insertRouting = m_host->insertRouting();
    TessarayEncoderParams params =
        encoderParamsFromSettings(*encodeSettings(), project, *m_host->channelSettings(), context);

    // One table serves the tape name, both paths and the metadata, so they agree on the values of
    // all tokens.
    const NameTokenTable tokens = tokenTable();
    // A tape id given by the caller replaces the template's, and its tokens are expanded in the
    // same way.
    params.tapeName = expandNameTokens(tapeId.empty() ? names.text(NameTemplateSettings::TapeId) : tapeId, tokens,
                                       allowSpaces());

    RecordNamePieces pieces;
    if (!customFileName.empty()) {
        TSY_LOG("[Ch%d] CaptureUnit::updateRecordParams: trying to make names from custom filename %s\n",
                channelIndex(), customFileName.c_str());
        pieces = customNamePieces(customFileName);
        std::string path = customFileName;
        trimString(path);
        // The custom path selects the primary drive. This must happen before the drive positions
        // are read below, or the file would be built on the drive chosen earlier.
        drives.setActivePrimaryDriveFromPath(path);
    } else {
        pieces = templateNamePieces(names, drives, m_enteredFileName);
    }

    // An insert or a seek within the file is switched to a single copy where the drives support
    // that mode. The setting itself is changed, so it has to be done before the write mode is
    // read.
    if (insertOrSeek && drives.isWriteModeSupported(TsyWriteMode::Single) &&
        drives.activeWriteMode() != TsyWriteMode::Single)
        drives.setActiveWriteMode(TsyWriteMode::Single);
    const int32_t writeMode = drives.activeWriteMode();
    const int64_t primaryDrive = drives.activePrimaryDrivePos();
    const int64_t secondaryDrive = drives.activeSecondaryDrivePos();

    buildFile(m_primaryFile, primaryDrive, pieces.primaryDirectory, pieces.name,
              recordFileSuffix(true, writeMode, primaryDrive, secondaryDrive), tokens);
    // In single write mode the secondary entry stays as resetFiles left it, so its path below is
    // empty.
    if (writeMode != TsyWriteMode::Single)
        buildFile(m_secondaryFile, secondaryDrive, pieces.secondaryDirectory, pieces.name,
                  recordFileSuffix(false, writeMode, primaryDrive, secondaryDrive), tokens);

    // Filled as a local and moved in at the end, so no field of the previous take survives in
    // m_recordParams.
    RecordParams record;
    record.primaryTake = takeRecord(m_primaryFile, true, params);
    if (writeMode != TsyWriteMode::Single)
        record.secondaryTake = takeRecord(m_secondaryFile, false, params);
    record.writeMode = writeMode;
    record.encoderParams = params;
    record.primaryPath = m_primaryFile.filePath;
    record.secondaryPath = m_secondaryFile.filePath;
    record.recordMode = recordMode;
    record.insertRecording = insert;
    record.firstTakeNumber = m_host->userTakeNum();
    record.primarySegmentSuffix = names.text(NameTemplateSettings::PrimarySeg);
    record.primaryEditListSuffix = names.text(NameTemplateSettings::PrimaryEdl);
    record.secondarySegmentSuffix = names.text(NameTemplateSettings::SecondarySeg);
    record.secondaryEditListSuffix = names.text(NameTemplateSettings::SecondaryEdl);
    record.customMetadata = tokens;
    m_recordParams = std::move(record);
}

// For a disabled encoder the target is left untouched, so the caller may use it only after true.
bool CaptureUnit::recordParams(RecordParams& out) const
{
    if (!enabled())
        return false;
    out = m_recordParams;
    return true;
}

// Acts only for Avid MXF takes whose settings name a separate AAF folder. It works from the last
// name the engine reported, not from the planned path.
void CaptureUnit::copyAafAfterRecord()
{
    const EncodeSettings* encoder = encodeSettings();
    if (!encoder || encoder->activeWrapper() != TsyWrapper::AvidMXF || !encoder->overrideAAFPath())
        return;
    std::string folder = m_lastRecordName;
    trimString(folder);
    const std::string name = getFileName(m_lastRecordName, true);
    // With folder text F and clip name N, the source is F\N.aaf when clip folders are used and
    // F.aaf otherwise. The destination is named N.aaf either way.
    const std::string source = encoder->useMxfClipFolders() ? folder + "\\" + name + ".aaf" : folder + ".aaf";
    const std::string destination = encoder->AAFPath() + "\\" + name + ".aaf";
    if (!isExistingFolder(hostPath(folder)))
        createDeepDir(hostPath(folder));
    // A plain copy: an existing destination stays as it is.
    QFile::copy(QString::fromStdString(hostPath(source)), QString::fromStdString(hostPath(destination)));
}

std::string CaptureUnit::expandWildcards(const std::string& text) const
{
    return expandNameTokens(text, tokenTable(), allowSpaces());
}

QString CaptureUnit::expandTemplate(const QString& templateString) const
{
    // Name tokens are expanded first; the date and time tokens are then filled in on the result,
    // from the clock at the moment of the call.
    return QString::fromStdString(withLocalTimeNow(expandWildcards(templateString.toStdString())));
}

// Needs a project and a channel: the templates and the drive assignment are dereferenced
// unchecked, here and in the two path methods that follow.
QString CaptureUnit::getDirPathTemplate(bool primary) const
{
    return QString::fromStdString(directoryTemplate(*nameTemplate(), *driveAssignment(), primary));
}

QString CaptureUnit::getFullPathTemplate(bool primary) const
{
    return getDirPathTemplate(primary) + QLatin1Char('\\') + nameTemplate()->fileName();
}

QString CaptureUnit::getExpandedFullPathTemplate(bool primary) const
{
    const DriveAssignmentSettings& drives = *driveAssignment();
    const int64_t position = primary ? drives.activePrimaryDrivePos() : drives.activeSecondaryDrivePos();
    const std::string root = driveRoot(position);
    // An empty root covers both an unassigned and an unknown drive. The null string tells the
    // caller there is no path to show.
    if (root.empty()) {
        TSY_LOG("[Ch%d] CaptureUnit::getExpandedFullPathTemplate: Cannot find drive id %d in database\n",
                channelIndex(), int(position));
        return QString();
    }
    // Directory, suffix and extension come from the last updateRecordParams, while the drive and
    // the file name are read from the settings as they are now.
    const RecordFileInfo& file = primary ? m_primaryFile : m_secondaryFile;
    return QString::fromStdString(withLocalTimeNow(joinRecordPath(
        root + file.directory, nameTemplate()->text(NameTemplateSettings::FileName), file.suffix, file.extension)));
}

// The engine reports for all of its encoders to every unit, and the handle is the encoder's index.
// Without this test one encoder's opening would show on the others.
void CaptureUnit::setOperationState(size_t handle, OperationState state)
{
    if (handle != m_index)
        return;
    m_operationState = state;
    emit stateChanged();
}

void CaptureUnit::onBegunOpening(size_t handle) { setOperationState(handle, Opening); }

void CaptureUnit::onBegunClosing(size_t handle) { setOperationState(handle, Closing); }

// Serves the end of opening and of closing alike, as both lead back to idle.
void CaptureUnit::onEndedOperation(size_t handle) { setOperationState(handle, Idle); }

void CaptureUnit::onNumWritesChanged(size_t handle)
{
    if (handle == m_index)
        emit numWritesChanged();
}

void CaptureUnit::onDataRateChanged(size_t handle)
{
    if (handle == m_index)
        emit dataRateChanged();
}

void CaptureUnit::onRecordFilenameChanged(size_t handle)
{
    if (handle != m_index)
        return;
    // Stored because copyAafAfterRecord needs the name once the take has finished.
    m_lastRecordName = recordName().toStdString();
    emit recordInfoChanged();
    emit recordInfo2Changed();
}

// Passes the channel's low-space signal for the primary drive to the engine with this encoder's
// index. Each unit gets the signal, and disabled encoders ignore it.
void CaptureUnit::lowDiskSpace()
{
    if (enabled())
        m_engine->lowDiskPrimary(m_index);
}

void CaptureUnit::lowDiskSpace2()
{
    if (enabled())
        m_engine->lowDiskSecondary(m_index);
}

// The capture manager makes one per encoder over its engine; pages receive them.
void CaptureUnit::registerQmlType(const QmlModule& module) { module.uncreatable<CaptureUnit>("CaptureUnit"); }
