// The channel's preference tabs: overview, input and one tab per encoder on a channel that
// records, then timecode and automation, the card conversions where the machine offers them,
// the preferences and the signal generator.

#include "qtui/ui/channel/ChannelUIManager.h"

#include "qtui/ui/channel/PreferenceTabs.h"
#include "qtui/ui/preferences/ConvTab.h"

namespace {

// The tabs before the first encoder's: overview and input.
constexpr int kFirstEncodeTab = 2;

int encodeTabCount(const TabManager& tabs)
{
    int count = 0;
    for (int i = 0; i < tabs.count(); ++i)
        count += qobject_cast<EncodeTab*>(tabs.tab(i)) ? 1 : 0;
    return count;
}

} // namespace

void ChannelUIManager::buildPreferencesTabs()
{
    if (!readOnly()) {
        m_tabs->addTab(new OverviewTab(this, m_tabs));
        m_tabs->addTab(new InputTab(this, m_tabs));
        for (size_t i = 0; i < m_projectSettings->numEncoders(); ++i)
            m_tabs->addTab(new EncodeTab(this, int(i), m_tabs));
        connect(this, &ChannelUIManager::projectSettingsChanged, this, &ChannelUIManager::followEncoderCount);
    }
    m_tabs->addTab(new TCTab(m_tabs));
    if (ConvTab::offeredOnThisMachine())
        m_tabs->addTab(new ConvTab(ConvTab::hdmiOnThisMachine(), m_tabs));
    m_tabs->addTab(new PrefsTab(m_tabs));
    m_tabs->addTab(new SignalGeneratorTab(this, m_tabs));
}

// A project shared with a wider channel, or made after the machine's configuration changed, can
// have another number of encoders than the one before it.
void ChannelUIManager::followEncoderCount()
{
    const int wanted = int(m_projectSettings->numEncoders());
    for (int shown = encodeTabCount(*m_tabs); shown < wanted; ++shown)
        m_tabs->insertTab(kFirstEncodeTab + shown, new EncodeTab(this, shown, m_tabs));
    for (int shown = encodeTabCount(*m_tabs); shown > wanted; --shown)
        m_tabs->removeTab(kFirstEncodeTab + shown - 1);
}
