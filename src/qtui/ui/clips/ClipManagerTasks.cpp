// The clip manager's background media tasks: scans, recoveries, copies and deletions, each a
// task of the media library on a thread of its own. The page shows one process at a time through the process
// mode and the progress; the tasks' database changes reach the browser and, relayed, the UI shell.

#include "qtui/ui/clips/ClipManager.h"

#include "base/TessarayDbg.h"
#include "library/Assetprobe.h"
#include "library/ClipCopier.h"
#include "library/MediaDeleter.h"
#include "library/MediaRecoverer.h"
#include "library/TessarayDriveDB.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/clips/ClipBrowser.h"
#include "utils/PathHelpers.h"

#include <QCoreApplication>

// Runs scans, recoveries, copies and deletions in the background and shows them through one
// process mode and one progress value. Scans, copies and deletions are set up by their start
// method and go through startTask, which ties their progress and end to the page before handing
// them to m_tasks. A recovery is a thread of its own and is wired up separately in
// startRecovering. Cancelling works by signals, connected when a task is created and chosen by
// cancelProcess from the current mode.
void ClipManager::setProcessProgress(double progress)
{
    // Listeners hear only of real changes, so a task may report the same value repeatedly.
    if (progress == m_processProgress)
        return;
    m_processProgress = progress;
    emit processProgressChanged();
}

void ClipManager::resetProcessProgress()
{
    setProcessMode(noProcess);
    setProcessProgress(0.0);
}

void ClipManager::setProcessMode(int mode)
{
    if (mode == m_processMode)
        return;
    m_processMode = mode;
    emit processModeChanged();
}

// The connections are made before the task starts, so that even a very short one cannot finish
// unheard and leave its mode showing.
void ClipManager::startTask(ProgressReporter* task, int mode)
{
    setProcessMode(mode);
    connect(task, &ProgressReporter::progressChanged, this, &ClipManager::setProcessProgress);
    connect(task, &ProgressReporter::finished, this, &ClipManager::resetProcessProgress);
    m_tasks.start(task);
}

// Paths may name folders or single files. Only scans started with withNotifier get the popups to
// report to; the scan of the current folder goes without.
void ClipManager::startScan(const QStringList& paths, bool foldersOnly, bool withNotifier)
{
    auto* scanner = new Assetprobe(paths, foldersOnly);
    if (withNotifier)
        scanner->notifier = m_popups;
    connect(scanner, &Assetprobe::takeDeleted, this, &ClipManager::showTakeDeleted);
    connect(scanner, &Assetprobe::takeAdded, this, &ClipManager::showTakeAdded);
    connect(scanner, &Assetprobe::pathDeleted, this, &ClipManager::pathDeleted);
    connect(scanner, &Assetprobe::pathAdded, this, &ClipManager::pathAdded);
    // At once on this thread, so that a helper request in progress ends with it.
    connect(this, &ClipManager::scanCanceled, scanner, &Assetprobe::cancel, Qt::DirectConnection);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, scanner, &Assetprobe::cancel,
            Qt::DirectConnection);
    startTask(scanner, scanning);
}

void ClipManager::scanForMedia(bool foldersOnly)
{
    std::string folder;
    if (!m_db->getPathFullName(currentPathId(), folder)) {
        TSY_LOG("[Ch%d] %s: Failed to get current path", m_channel, "ClipManager::scanForMedia");
        return;
    }
    startScan({QString::fromStdString(folder)}, foldersOnly, false);
}

void ClipManager::scanFolder(QString path) { startScan({path}, false, true); }

void ClipManager::scanFiles(QStringList files) { startScan(files, false, true); }

void ClipManager::scanFile(QString path) { startScan({path}, false, true); }

void ClipManager::recoverAll()
{
    TSY_LOG("[Ch%d] %s: Recovering all files in current path", m_channel, "ClipManager::recoverAll");
    // Without a browser the list is empty, and the recovery still runs and ends in the message
    // that there is nothing to recover.
    startRecovering(m_browser ? m_browser->journalNames() : QStringList());
}

void ClipManager::recoverSelected()
{
    const std::vector<TYDbTakeInfo> selected = m_browser ? m_browser->selectedTakes() : std::vector<TYDbTakeInfo>();
    if (selected.empty())
        return;
    // A selection that is not empty proves that there is a browser, so it needs no second check
    // here.
    const QStringList journals = m_browser->journalNames();
    QStringList names;
    for (const TYDbTakeInfo& take : selected) {
        // A take can be recovered only if its journal is listed: "A.mov" needs "A.mov_journal".
        // Selected takes without one are passed over silently.
        const QString journal = QString::fromStdString(take.name) + QStringLiteral("_journal");
        if (journals.contains(journal))
            names << journal;
    }
    TSY_LOG("[Ch%d] %s: Recovering selected files in current path", m_channel, "ClipManager::recoverSelected");
    startRecovering(names);
}

void ClipManager::startRecovering(QStringList journalNames)
{
    std::string folder;
    if (!m_db->getPathFullName(currentPathId(), folder)) {
        TSY_LOG("[Ch%d] %s: Failed to get current path!", m_channel, "ClipManager::startRecovering");
        return;
    }
    static constexpr int kJournalSuffix = 8; // "_journal"
    QStringList files;
    for (QString name : journalNames) {
        // Cutting the suffix gives back the media file: "A.mov_journal" has 13 characters, and 5
        // remain as "A.mov".
        name.chop(kJournalSuffix);
        files << QString::fromStdString(folder) + name;
    }
    auto* recoverer = new MediaRecoverer(files, this);
    connect(recoverer, &MediaRecoverer::progressChanged, this, &ClipManager::setProcessProgress);
    // This is connected ahead of deleteLater, and both run on this object's thread in that order,
    // so the results are still there when showRecovery reads them.
    connect(recoverer, &QThread::finished, this, [this, recoverer] {
        if (m_browser)
            m_browser->updateTakeModelLayout();
        resetProcessProgress();
        showRecovery(*recoverer);
    });
    // The recoverer object belongs to the thread that created it, not to the one it runs. The flag
    // is therefore set at once, without waiting for an event loop that the running recovery does
    // not serve.
    const auto stop = [recoverer] { recoverer->cancel = true; };
    connect(this, &ClipManager::recoveringCanceled, recoverer, stop);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, recoverer, stop);
    connect(recoverer, &QThread::finished, recoverer, &QObject::deleteLater);
    recoverer->start(QThread::InheritPriority);
    // Setting the mode after the start is sound, because the finished signal comes from the other
    // thread and is queued until this method has returned.
    setProcessMode(recovering);
}

// Posts one popup with a line for each take, which is an error as soon as one take was not
// recovered.
void ClipManager::showRecovery(const MediaRecoverer& recoverer)
{
    const std::vector<TakeRecovery>& results = recoverer.results();
    if (recoverer.fileNames().isEmpty()) {
        post(PopupBox::TYPE_CONFIRM, tr("No interrupted recording to recover"));
        return;
    }
    QStringList lines;
    bool allRecovered = true;
    for (const TakeRecovery& result : results) {
        const QString name = QString::fromStdString(getFileName(result.take));
        allRecovered = allRecovered && result.recovered;
        lines << (result.recovered ? tr("%1 recovered: %2 frames").arg(name).arg(result.frames)
                                   : tr("%1 not recovered: %2").arg(name, QString::fromStdString(result.why)));
    }
    // Fewer results than files means that the run ended early. With 2 results for 5 files, both
    // good, this still adds a line and turns the popup into an error.
    if (results.size() < size_t(recoverer.fileNames().size())) {
        allRecovered = false;
        lines << tr("The recovery stopped after %1 of %2 takes").arg(results.size()).arg(recoverer.fileNames().size());
    }
    post(allRecovered ? PopupBox::TYPE_CONFIRM : PopupBox::TYPE_ERROR, lines.join(QLatin1Char('\n')));
}

void ClipManager::startCopy(ClipCopier* copier)
{
    connect(copier, &ClipCopier::takeAdded, this, &ClipManager::showTakeAdded);
    connect(copier, &ClipCopier::pathAdded, this, &ClipManager::pathAdded);
    // Queued to the copier's thread: it stops between two files.
    connect(this, &ClipManager::copyCanceled, copier, &ClipCopier::cancel);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, copier, &ClipCopier::cancel);
    startTask(copier, copying);
}

void ClipManager::copyDisk(QString to)
{
    TYDbDriveInfo drive;
    if (!m_db->getDrive(currentDriveId(), drive)) {
        TSY_LOG("[Ch%d] %s: Failed to get current drive", m_channel, "ClipManager::copyDisk");
        return;
    }
    // The separator is added because the drive's dirpath comes without one, unlike the full name
    // of a folder in copyFolder.
    startCopy(ClipCopier::create(QString::fromStdString(drive.dirpath) + '\\', to));
}

void ClipManager::copyFolder(QString to)
{
    std::string folder;
    if (!m_db->getPathFullName(currentPathId(), folder)) {
        TSY_LOG("[Ch%d] %s: Failed to get current path", m_channel, "ClipManager::copyFolder");
        return;
    }
    startCopy(ClipCopier::create(QString::fromStdString(folder), to));
}

void ClipManager::copyTakes(QString to)
{
    const std::vector<TYDbTakeInfo> selected = m_browser ? m_browser->selectedTakes() : std::vector<TYDbTakeInfo>();
    if (selected.empty())
        return;
    startCopy(ClipCopier::createForTakes(selected, to));
}

// The mode and targets must be set before this call, since the mode decides what the page shows
// and the task starts at once.
void ClipManager::startDeletion(MediaDeleter* deleter)
{
    deleter->notifier = m_popups;
    connect(deleter, &MediaDeleter::takeDeleted, this, &ClipManager::showTakeDeleted);
    connect(deleter, &MediaDeleter::pathDeleted, this, &ClipManager::pathDeleted);
    connect(deleter, &MediaDeleter::finished, this, &ClipManager::deleteFinished);
    // No cancel: a deletion always runs to its end.
    startTask(deleter, deleter->mode == MediaDeleter::Drive ? erasing : deleting);
}

// The mode arrives as a plain number and is cast unchecked, so it must be a value of
// MediaDeleter::Mode.
void ClipManager::startDeletion(int mode, TYInt64 targetPathId)
{
    auto* deleter = new MediaDeleter;
    deleter->mode = MediaDeleter::Mode(mode);
    deleter->targetPathId = targetPathId;
    startDeletion(deleter);
}

void ClipManager::deleteTakes(TTakeList takes)
{
    if (takes.empty())
        return;
    // The deleter gets only the ids, so it does not depend on the list of takes once it has
    // started.
    auto* deleter = new MediaDeleter;
    deleter->mode = MediaDeleter::Takes;
    for (const TYDbTakeInfo& take : takes)
        deleter->takes.append(take.id);
    startDeletion(deleter);
}

void ClipManager::deleteSelectedTakes()
{
    if (m_browser)
        deleteTakes(m_browser->selectedTakes());
}

void ClipManager::deleteLastRecordedTakes()
{
    deleteTakes(m_lastRecorded);
    // Clearing straight away is fine although the deletion may still be running, because the ids
    // were copied. A second call then finds nothing to delete.
    m_lastRecorded.clear();
}

void ClipManager::deleteCurrentPath()
{
    const TYInt64 pathId = currentPathId();
    TYDbPathInfo path;
    // The row is read only to make sure that the folder is still known; the deleter works from the
    // id.
    if (!m_db->getPath(pathId, path)) {
        TSY_LOG("[Ch%d] %s: Failed to obtain path with id %i", m_channel, "ClipManager::deleteCurrentPath",
                int(pathId));
        post(PopupBox::TYPE_ERROR, tr("Failed to remove take"));
        return;
    }
    startDeletion(MediaDeleter::Path, pathId);
}

void ClipManager::deleteAllTakesFromCurrentPath() { startDeletion(MediaDeleter::PathTakes, currentPathId()); }

// The target is the path row of the drive's root, stored as a single separator.
void ClipManager::eraseCurrentDisk() { startDeletion(MediaDeleter::Drive, m_db->getPathId("\\", currentDriveId())); }

void ClipManager::cancelProcess()
{
    // Each signal reaches only the task connected to it.
    switch (m_processMode) {
    // The mode shows only the process set last, so earlier ones may still be running. If a scan
    // was started during a copy, the mode is scanning and cancelling stops both.
    case scanning:
        emit scanCanceled();
        emit recoveringCanceled();
        emit copyCanceled();
        break;
    case recovering:
        emit recoveringCanceled();
        emit copyCanceled();
        break;
    case copying:
        emit copyCanceled();
        break;
    // Deleting and erasing end up here, so a request to cancel does nothing to them.
    default:
        break;
    }
}

// Tasks keep running when there is no browser; their changes are then simply not shown, as the
// database already holds them.
void ClipManager::showTakeAdded(TYDbTakeInfo take)
{
    if (m_browser)
        m_browser->onTakeAdded(take);
}

void ClipManager::showTakeDeleted(TYInt64 takeId)
{
    if (m_browser)
        m_browser->onTakeDeleted(takeId);
}
