/*
 * Guards a single player slot with a handle: open gives out a new nonzero number, and calls that
 * carry a handle take effect only while it matches. One mutex covers the slot and the kept values,
 * so the getters return copies taken under it.
 */
#include "output/NullOutputMgr.h"

#include "base/TessarayDbg.h"

TessarayResult NullOutputMgr::open(const TessarayOutputStreamerSettings& settings, const TessarayOverlaySwitches&,
                                   TessarayOutputStreamerCallback*, TessarayPlayerHandle& handle, bool previewOnly)
{
    std::lock_guard hold(m_lock);
    // A refused open leaves the caller's handle and the kept settings untouched.
    if (m_handle != 0) {
        TSY_LOG("OutMgr[%u]: open called while already open", m_index);
        return TSY_E_FAIL;
    }
    // Counting on keeps old handles dead: if the first player had 1 and closed, the next gets 2,
    // and a late close(1) does nothing to it.
    m_handle = ++m_lastHandle;
    // Only the settings and the preview flag are replaced; the audio monitor and character
    // switches carry over from the previous player.
    m_settings = settings;
    m_previewOnly = previewOnly;
    handle = m_handle;
    return TSY_OK;
}

void NullOutputMgr::close(TessarayPlayerHandle handle, bool release)
{
    std::lock_guard hold(m_lock);
    // Returning here also keeps the release answer of the last close that counted.
    if (!isCurrent(handle))
        return;
    m_handle = 0;
    m_lastCloseReleased = release;
}

bool NullOutputMgr::isOpen() const
{
    std::lock_guard hold(m_lock);
    return m_handle != 0;
}

TessarayResult NullOutputMgr::pushFrame(TessarayPlayerHandle handle, const TessarayFrame&)
{
    std::lock_guard hold(m_lock);
    if (!isCurrent(handle))
        return TSY_E_FAIL;
    // The count runs on across players, as open does not reset it.
    m_frames.fetch_add(1);
    return TSY_OK;
}

void NullOutputMgr::setAudioMonitorEnabled(TessarayPlayerHandle handle, bool enabled)
{
    std::lock_guard hold(m_lock);
    if (isCurrent(handle))
        m_audioMonitor = enabled;
}

void NullOutputMgr::setAudioMonitorPair(TessarayPlayerHandle handle, TessarayChannelPair pair)
{
    std::lock_guard hold(m_lock);
    if (isCurrent(handle))
        m_pair = pair;
}

void NullOutputMgr::setCharacterOverlayEnabled(TessarayPlayerHandle handle, bool enabled)
{
    std::lock_guard hold(m_lock);
    if (isCurrent(handle))
        m_characterOutput = enabled;
}

TessarayOutputStreamerSettings NullOutputMgr::settings() const
{
    std::lock_guard hold(m_lock);
    return m_settings;
}

bool NullOutputMgr::previewOnly() const
{
    std::lock_guard hold(m_lock);
    return m_previewOnly;
}

bool NullOutputMgr::lastCloseReleased() const
{
    std::lock_guard hold(m_lock);
    return m_lastCloseReleased;
}

bool NullOutputMgr::audioMonitorEnabled() const
{
    std::lock_guard hold(m_lock);
    return m_audioMonitor;
}

TessarayChannelPair NullOutputMgr::audioMonitorPair() const
{
    std::lock_guard hold(m_lock);
    return m_pair;
}

bool NullOutputMgr::isCharacterOverlayEnabled() const
{
    std::lock_guard hold(m_lock);
    return m_characterOutput;
}
