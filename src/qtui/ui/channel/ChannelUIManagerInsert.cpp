// The channel's insert editing against a remote deck: the insert recording that the record side
// starts in insert mode as RS-422 master, and the synchronizer that keeps the channel's points
// and the deck's the same length. Both work once the deck is attached.

#include "qtui/ui/channel/ChannelInsertHost.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/EditPointsSynchronizer.h"
#include "qtui/ui/channel/InsertDeck.h"
#include "qtui/ui/channel/InsertRecordController.h"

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
