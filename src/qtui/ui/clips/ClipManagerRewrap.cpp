// The clip manager's rewrap: the selected takes copied into the output folder as movies of one
// constant picture size, on a thread of their own. The page follows it through the processing
// flag, the progress, the file being rewrapped and the last error; each new file is scanned into
// the clip database.

#include "qtui/ui/clips/ClipManager.h"

#include "base/TessarayDbg.h"
#include "library/RewraperThread.h"
#include "library/TessarayDriveDB.h"
#include "qtui/ui/clips/ClipBrowser.h"

void ClipManager::rewrap()
{
    if (m_rewraper || m_outputFolder.isEmpty() || !m_browser)
        return;
    const std::vector<TYDbTakeInfo> selected = m_browser->selectedTakes();
    if (selected.empty())
        return;
    QStringList files;
    for (const TYDbTakeInfo& take : selected) {
        std::string folder;
        if (!m_db->getPathFullName(take.path_id, folder)) {
            TSY_LOG("[Ch%d] %s: Failed to get current path!", m_channel, "ClipManager::rewrap");
            return;
        }
        files << QString::fromStdString(folder + take.name);
    }
    m_rewraper = new RewraperThread(files, m_outputFolder, this);
    connect(m_rewraper, &RewraperThread::progressChanged, this, &ClipManager::setProcessProgress);
    connect(m_rewraper, &QThread::finished, this, &ClipManager::resetProcessProgress);
    connect(m_rewraper, &QThread::finished, this, &ClipManager::endProcessing);
    connect(m_rewraper, &RewraperThread::currentFileChanged, this, &ClipManager::setCurrentFile);
    connect(m_rewraper, &RewraperThread::sendError, this, &ClipManager::setError);
    connect(m_rewraper, &RewraperThread::fileRewraped, this, &ClipManager::onFileRewraped);
    m_rewraper->start(QThread::InheritPriority);
    m_processing = true;
    emit processingChanged();
}

void ClipManager::pauseRewrap()
{
    if (m_rewraper)
        m_rewraper->togglePause();
}

void ClipManager::cancelCurrent()
{
    if (m_rewraper)
        m_rewraper->cancelCurrent();
}

void ClipManager::cancelAll()
{
    if (m_rewraper)
        m_rewraper->stop();
}

void ClipManager::endProcessing()
{
    if (!m_rewraper)
        return;
    // The thread has left its run; it is waited for so that nothing of it outlives the object.
    m_rewraper->wait();
    delete m_rewraper;
    m_rewraper = nullptr;
    m_processing = false;
    emit processingChanged();
}

void ClipManager::onFileRewraped(QString newPath, QString oldPath)
{
    scanFile(newPath);
    emit fileRewraped(newPath, oldPath);
}
