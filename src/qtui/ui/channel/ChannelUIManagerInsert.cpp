// The channel's insert editing against a remote deck: the insert recording that the record side
// starts in insert mode as RS-422 master, and the synchronizer that keeps the channel's points
// and the deck's the same length, both working once the deck is attached; and the clip an insert
// works against, chosen from the clip manager's selection.

#include "qtui/ui/channel/ChannelInsertHost.h"
#include "qtui/ui/channel/ChannelRemoteDeck.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/EditPointsSynchronizer.h"
#include "qtui/ui/channel/InsertDeck.h"
#include "qtui/ui/channel/InsertRecordController.h"

#include "playback/TessarayPlaybackMgr.h"
#include "settings/EncodeSettings.h"
#include "settings/InputSettings.h"

#include <QQmlEngine>

void ChannelUIManager::buildInsertEditing()
{
    m_insertHost = std::make_unique<ChannelInsertHost>(*this);
    m_insertRecordController = new InsertRecordController(*m_insertHost, this);
    QQmlEngine::setObjectOwnership(m_insertRecordController, QQmlEngine::CppOwnership);
    if (!m_captureManager)
        return;
    m_editPointsSynchronizer = new EditPointsSynchronizer(*m_insertHost, this);
    if (m_playbackManager) {
        connect(m_playbackManager, &PlaybackManager::playlistInTimecodeChanged, m_editPointsSynchronizer,
                &EditPointsSynchronizer::onLocalInChanged);
        connect(m_playbackManager, &PlaybackManager::playlistOutTimecodeChanged, m_editPointsSynchronizer,
                &EditPointsSynchronizer::onLocalOutChanged);
    }
}

void ChannelUIManager::setInsertDeck(InsertDeck* deck)
{
    m_insertDeck = deck;
    if (deck && m_editPointsSynchronizer)
        m_editPointsSynchronizer->attachDeck(*deck);
}

bool ChannelUIManager::playSelected()
{
    if (m_state != CaptureState || clipManagerOnTop() || !m_clipManager || !m_playbackManager || !m_capture)
        return false;
    if (!m_clipManager->playSelectedTakes())
        return false;
    if (m_playbackManager->isPlaylistLoaded())
        m_playbackManager->unload();
    const bool insert = insertMode();
    if (!insert)
        m_capture->closeOutput();
    m_playbackManager->loadSelection(insert);
    confirmPlaybackSettings();
    return true;
}

void ChannelUIManager::confirmPlaybackSettings()
{
    if (!m_inputSrc || !insertMode() || !m_playbackManager)
        return;
    disconnectProjectSettings();
    if (m_remoteDeck)
        m_remoteDeck->resetEditPoints();
    m_insertModeSettings->reset(m_projectSettings->input()->activeFrameRate(),
                                m_projectSettings->encode(0)->activeCodec());
    onStartClipTimecodeChanged();
    TessarayPlaybackMgr& engine = m_playbackManager->engine();
    m_insertModeSettings->setFilePath(m_playbackManager->filename().toStdString());
    m_insertModeSettings->setFileLoaded(true);
    m_insertModeSettings->setTapeID(QString::fromStdString(engine.getClipTapeId()));
    connectProjectSettings();
}
