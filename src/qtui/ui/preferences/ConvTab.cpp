/*
 * Groups four conversion lists and one stored switch for the page. The lists are children of the
 * tab and keep their values in the shared card preferences, so the tab itself holds only the HDMI
 * flag. The two static checks question the global system and need no tab.
 */
#include "qtui/ui/preferences/ConvTab.h"

#include "base/SystemInfo.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/preferences/ConversionModels.h"
#include "system/TessaraySystem.h"
#include "utils/CardConversionPrefs.h"
#include "videoio/MachineDevices.h"
#include "videoio/VideoIOManager.h"

ConvTab::ConvTab(bool hdmiAvailable, QObject* parent)
    : FixedTab("ConvTab", QT_TRANSLATE_NOOP("ConvTab", "conv"), Translated, "Conv.qml", parent)
    , m_hdmiAvailable(hdmiAvailable)
    , m_input(new InputConversionModel(this))
    , m_output(new OutputConversionModel(this))
    , m_simulOutput(new SimulOutputConversionModel(this))
    , m_hdmi3DPacking(new Hdmi3DOutputPackingModel(this))
{
    // The two connections do not chase each other: the list that is cleared announces its
    // first-row code, which the other list's safeClear ignores. This needs both lists to use the
    // same code for their first row; otherwise the clearing would undo the choice that caused it.
    connect(m_output, &BaseConversionModel::currentElementChanged, m_simulOutput, &BaseConversionModel::safeClear);
    connect(m_simulOutput, &BaseConversionModel::currentElementChanged, m_output, &BaseConversionModel::safeClear);
}

QObject* ConvTab::inputConversion() const { return m_input; }
QObject* ConvTab::outputConversion() const { return m_output; }
QObject* ConvTab::simulOutputConversion() const { return m_simulOutput; }
QObject* ConvTab::hdmi3DOutputPacking() const { return m_hdmi3DPacking; }

bool ConvTab::ptoi() const
{
    return p24ToI5994Pref();
}

void ConvTab::setPtoi(bool on)
{
    if (on == ptoi())
        return;
    setP24ToI5994Pref(on);
    emit ptoiChanged();
}

bool ConvTab::offeredOnThisMachine()
{
    // The system pointer is tested before it is used, and the device count before device 0 is
    // read.
    if (!isVlMachine() || !g_system)
        return false;
    const VideoIOManager& devices = g_system->videoDevices();
    return devices.deviceCount() > 0 && devices.device(0).vendorType() == kVendorDeckLink;
}

bool ConvTab::hdmiOnThisMachine()
{
    return g_system && isVlSingleDeckLink(g_system->videoDevices());
}

void ConvTab::registerQmlType(const QmlModule& module)
{
    module.uncreatable<ConvTab>("ConvTab");
    BaseConversionModel::registerQmlTypes(module);
}
