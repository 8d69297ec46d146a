/*
 * Keeps the analysis choices of a preview as plain values. The setters all give storeAndNotify the
 * same signal, so a listener cannot tell which value changed and has to read again whatever it
 * uses.
 */
#include "qtui/ui/preferences/preview/AnalysisManager.h"

#include "qtui/ui/QmlModule.h"
#include "settings/StoreAndNotify.h"

bool AnalysisManager::overlay() const
{
    // Depends on two members: with the switch on, going from Edge to Scope turns this from false
    // to true without a call to setOverlay().
    return m_overlay && (m_tool == Histogram || m_tool == Scope || m_tool == Waveform);
}

void AnalysisManager::setOverlay(bool overlay)
{
    storeAndNotify(this, m_overlay, overlay, &AnalysisManager::dataChanged);
}

void AnalysisManager::setTool(Tool tool) { storeAndNotify(this, m_tool, tool, &AnalysisManager::dataChanged); }

void AnalysisManager::setComponent(Component component)
{
    storeAndNotify(this, m_component, component, &AnalysisManager::dataChanged);
}

void AnalysisManager::setWavescale(Wavescale wavescale)
{
    storeAndNotify(this, m_wavescale, wavescale, &AnalysisManager::dataChanged);
}

void AnalysisManager::setClippingCutoff(int cutoff)
{
    storeAndNotify(this, m_clippingCutoff, cutoff, &AnalysisManager::dataChanged);
}

void AnalysisManager::registerQmlType(const QmlModule& module)
{
    module.uncreatable<AnalysisManager>("AnalysisManager");
}
