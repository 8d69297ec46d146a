// The channel's trim job: the clip held for insert editing (on the record page in insert mode)
// or the clip the playback holds, cut to its in and out points, in place or into a new file.

#include "qtui/ui/channel/ChannelUIManager.h"

#include "library/TrimThread.h"
#include "settings/EncodeSettings.h"
#include "utils/DriveMap.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The checks of the trim page, as the operator sees them.
const QString kNoInPoint = QStringLiteral("in point is not set");
const QString kNoOutPoint = QStringLiteral("out point is not set");
const QString kNoOutputFile = QStringLiteral("output file is not selected");
const QString kSourceTarget = QStringLiteral("cannot trim to source file");

bool namesSameFile(const QString& a, const QString& b)
{
    const auto native = [](const QString& path) {
        return QFileInfo(QString::fromStdString(nativePath(path.trimmed().toStdString()))).absoluteFilePath();
    };
    return native(a) == native(b);
}

} // namespace

void ChannelUIManager::runTrim()
{
    const bool insert = isInsertCapture();
    QString source;
    uint32_t in = 0, out = 0;
    if (insert) {
        const InsertModeSettings& settings = *m_insertModeSettings;
        if (!(settings.videoActive() || settings.audioActive()) || !settings.inVideoSet() || settings.filePath().empty()) {
            m_trim->setError(kNoInPoint);
            return;
        }
        if (!settings.outVideoSet()) {
            m_trim->setError(kNoOutPoint);
            return;
        }
        source = QString::fromStdString(settings.filePath());
        in = settings.inVideoFrames();
        out = settings.outVideoFrames();
    } else {
        if (!m_playbackManager || !m_playbackManager->playlistInPointEnabled()) {
            m_trim->setError(kNoInPoint);
            return;
        }
        if (!m_playbackManager->playlistOutPointEnabled()) {
            m_trim->setError(kNoOutPoint);
            return;
        }
        source = m_playbackManager->filename();
        // The points are timecode frame counts of the playlist; the job counts frames of the
        // clip from its start.
        const auto playlist = m_playbackManager->currentPlaylist();
        const uint start = playlist ? uint(playlist->getStartTimecodeFrames()) : 0;
        in = m_playbackManager->playlistInTimecodeFrames() - std::min(start, m_playbackManager->playlistInTimecodeFrames());
        out = m_playbackManager->playlistOutTimecodeFrames() - std::min(start, m_playbackManager->playlistOutTimecodeFrames());
    }
    if (m_trim->newFile() && m_trim->filePath().isEmpty()) {
        m_trim->setError(kNoOutputFile);
        return;
    }
    if (!m_trim->newFile())
        m_trim->setFilePath(QString());
    m_trim->setSourceFile(source);
    // Checked for either source, once the target has the source's extension; the job checks the
    // name it writes again.
    if (m_trim->newFile() && namesSameFile(m_trim->filePath(), source)) {
        m_trim->setError(kSourceTarget);
        return;
    }
    m_trim->setError(QString());
    const EncodeSettings* first = m_projectSettings->encode(0);
    auto* thread = new TrimThread(source, m_trim->newFile() ? m_trim->filePath() : QString(), first && first->isCBR(),
                                  in, out, this);
    m_trimThread = thread;
    connect(thread, &TrimThread::progressChanged, m_trim, &TrimSettings::onProgressChanged);
    connect(thread, &TrimThread::sendError, m_trim, &TrimSettings::setError);
    connect(thread, &QThread::finished, this, [this, thread] { onTrimFinished(thread); });
    thread->start();
}

void ChannelUIManager::onTrimFinished(TrimThread* thread)
{
    thread->wait();
    thread->deleteLater();
    if (m_trimThread == thread)
        m_trimThread = nullptr;
    m_trim->onProgressChanged(0);
    m_trim->setDone(m_trim->error().isEmpty());
}
