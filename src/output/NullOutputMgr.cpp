#include "output/NullOutputMgr.h"

#include "base/TessarayDbg.h"

TessarayResult NullOutputMgr::open(const TessarayOutputSettings& settings, const TessarayOutputFlags&,
                                   TessarayOutputStreamerCallback*, TessarayPlayerHandle& handle, bool link)
{
    std::lock_guard hold(m_lock);
    if (m_handle != 0) {
        TSY_LOG("OutMgr[%u]: open called while already open", m_index);
        return TSY_E_FAIL;
    }
    m_handle = ++m_lastHandle;
    m_settings = settings;
    m_link = link;
    handle = m_handle;
    return TSY_OK;
}

void NullOutputMgr::close(TessarayPlayerHandle handle, bool)
{
    std::lock_guard hold(m_lock);
    if (isCurrent(handle))
        m_handle = 0;
}

bool NullOutputMgr::isOpen() const
{
    std::lock_guard hold(m_lock);
    return m_handle != 0;
}

TessarayResult NullOutputMgr::sendFrame(TessarayPlayerHandle handle, std::shared_ptr<TessarayFrame>)
{
    std::lock_guard hold(m_lock);
    if (!isCurrent(handle))
        return TSY_E_FAIL;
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

void NullOutputMgr::setCharacterOutputEnabled(TessarayPlayerHandle handle, bool enabled)
{
    std::lock_guard hold(m_lock);
    if (isCurrent(handle))
        m_characterOutput = enabled;
}

void NullOutputMgr::setCharacterOutputSettings(TessarayPlayerHandle, const CharacterOutputSettings&) {}

TessarayOutputSettings NullOutputMgr::settings() const
{
    std::lock_guard hold(m_lock);
    return m_settings;
}

bool NullOutputMgr::link() const
{
    std::lock_guard hold(m_lock);
    return m_link;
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

bool NullOutputMgr::characterOutputEnabled() const
{
    std::lock_guard hold(m_lock);
    return m_characterOutput;
}
