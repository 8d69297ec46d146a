// The channel's tape-creation job: the set-up is checked, the job is given the channel's input
// format and first encoder's settings with the tape creator's timecodes, file name and sound,
// and its reports go to the tape creator settings the page shows; the made tape joins the clip
// database as a take of its folder.

#include "qtui/ui/channel/ChannelUIManager.h"

#include "library/TapeCreatorThread.h"
#include "library/TapeTake.h"
#include "qtui/ui/channel/ChannelLogger.h"
#include "settings/DPPDescriptiveSettings.h"
#include "settings/DPPMetadataSettings.h"
#include "settings/DPPTimecodesSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/InputSettings.h"
#include "settings/TimecodesModel.h"
#include "utils/DriveMap.h"
#include "utils/FrameRate.h"

void ChannelUIManager::runTapeCreator()
{
    EncodeSettings* first = m_projectSettings->encode(0);
    if (!first || first->activeQuality() == -1) {
        m_tapeCreator->setError(QStringLiteral("quality is not selected"));
        return;
    }
    if (!m_tapeCreator->validate())
        return;
    DPPMetadataSettings* dpp = first->dppMetadata();
    if (dpp && dpp->descriptiveSettings()->currentShim() == 1)
        dpp->timecodesSettings()->timecodesModel()->addElement(m_tapeCreator->startTimecode(),
                                                               m_tapeCreator->duration());
    const InputSettings& input = *m_projectSettings->input();
    m_tapeCreator->setTimebase(getTimecodeBase(input.activeFrameRate(), input.interlaced()));
    prepareTapeTakeInfo();

    TapeCreatorParams params;
    params.resolution = input.activeResolution();
    params.frameRate = input.activeFrameRate();
    params.pixelFormat = input.activePixelFormat();
    params.codec = first->activeCodec();
    params.quality = first->activeQuality();
    params.wrapper = first->activeWrapper();
    params.audioMode = m_tapeCreator->audioMode();
    params.startTimecode = m_tapeCreator->startTimecodeValue();
    params.endTimecode = m_tapeCreator->endTimecodeValue();
    params.filePath = m_tapeCreator->fileName().toStdString();
    params.audioChannelCount = int32_t(m_tapeCreator->audioChannelCount());
    if (dpp)
        params.dppMetadata = dpp->fillMetadata();
    params.bigEndianType = first->bigEndianType();
    params.closedCaptions = first->closedCaptions() != EncodeSettings::NoCaptions;

    // The last job's error is not this one's: it would hide this one's success.
    m_tapeCreator->setError(QString());
    // A job still running goes on to its end on its own; the field names the newest.
    auto* job = new TapeCreatorThread(params, this);
    m_tapeCreatorThread = job;
    connect(job, &TapeCreatorThread::progressChanged, m_tapeCreator, &TapeCreatorSettings::onProgressChanged);
    connect(job, &TapeCreatorThread::sendError, m_tapeCreator, &TapeCreatorSettings::setError);
    // The record prepared for this job: a job started later must not relabel this one's tape.
    connect(job, &TapeCreatorThread::fileMade, this,
            [this, take = m_tapeCreator->takeInfo()](const QString& file) { onTapeFileMade(file, take); });
    connect(job, &QThread::finished, this, [this, job] { onTapeCreationFinished(job); });
    job->start();
}

void ChannelUIManager::prepareTapeTakeInfo()
{
    const EncodeSettings& first = *m_projectSettings->encode(0);
    const InputSettings& input = *m_projectSettings->input();
    TYDbTakeInfo take;
    take.proj_id = m_projectId;
    take.takeNumber = m_driveDB ? m_driveDB->getTakeCountForProject(m_projectId) : 0;
    take.inputSource = input.activeVideoInput();
    take.audioSource = input.activeAudioInput();
    take.masterProxy = first.descriptor().isMaster ? 1 : 0;
    take.tapeId = m_insertModeSettings->tapeID().toStdString();
    take.channelNumber = int64_t(m_number) + 1;
    take.wrapper = first.activeWrapper();
    take.primaryRedundant = 1;
    m_tapeCreator->setTakeInfo(take);
}

void ChannelUIManager::onTapeFileMade(const QString& file, TYDbTakeInfo take)
{
    if (!m_driveDB)
        return;
    const auto announce = [](const TYDbPathInfo& path, QObject* context) {
        emit static_cast<ClipManager*>(context)->pathAdded(path);
    };
    const std::string stored = storedPath(file.toStdString());
    if (!registerTapeTake(*m_driveDB, stored, take, m_clipManager ? +announce : nullptr, m_clipManager)) {
        m_logger->logWarning(
            tr("Tape Creator: %1 was not added to the clip database").arg(QString::fromStdString(stored)));
        return;
    }
    if (ClipsView* view = m_clipManager ? m_clipManager->clipsView() : nullptr)
        view->onTakeAdded(take);
}

void ChannelUIManager::cancelTapeCreator()
{
    if (m_tapeCreatorThread)
        m_tapeCreatorThread->cancel();
}

void ChannelUIManager::onTapeCreationFinished(TapeCreatorThread* job)
{
    job->wait();
    job->deleteLater();
    if (job != m_tapeCreatorThread)
        return;
    m_tapeCreatorThread = nullptr;
    m_tapeCreator->onProgressChanged(0);
    if (m_tapeCreator->error().isEmpty())
        m_logger->logInfoMessage(tr("Tape Creator: Creation is ended"));
}

void ChannelUIManager::endTapeCreation()
{
    for (auto* job : findChildren<TapeCreatorThread*>(QString(), Qt::FindDirectChildrenOnly)) {
        job->cancel();
        job->wait();
    }
}
