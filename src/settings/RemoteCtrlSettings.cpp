/*
 * Keeps one channel's remote-control choices, gives a role to at most one of its two control
 * ports, and converts the choices to and from legacy XML. A change emits its own signal, which the
 * constructor chains to settingsChanged. The XML reader uses the same setters, so loading obeys
 * the port rule and notifies as an edit does.
 */
#include "settings/RemoteCtrlSettings.h"

#include "settings/StoreAndNotify.h"
#include "settings/XmlNodes.h"

#include <optional>
#include <string>

namespace {

// A mode element's text: none when the element is missing or empty; a name the table does not
// know is off.
std::optional<RemoteCtrlSettings::RemoteMode> xmlMode(pugi::xml_node parent, const char* name)
{
    const std::string text = xmlTrimmedText(xmlChild(parent, name));
    // No value tells the caller to keep the present mode, which Off could not express.
    if (text.empty())
        return std::nullopt;
    return RemoteCtrlSettings::RemoteMode(nameToEnum(text, remoteModeNames));
}

struct XmlOffset {
    bool enabled;
    int offset;
};

// A missing element, attribute or text reads as off and 0.
XmlOffset readXmlOffset(pugi::xml_node parent, const char* name)
{
    const pugi::xml_node element = xmlChild(parent, name);
    return {xmlBool(xmlAttribute(element, "enabled").value()), xmlNumber(element)};
}

// The offset is written even when its switch is off, so the number is not lost.
void writeXmlOffset(pugi::xml_node parent, const char* name, bool enabled, int offset)
{
    xmlAddTextChild(parent, name, std::to_string(offset)).append_attribute("enabled").set_value(xmlBoolText(enabled));
}

} // namespace

RemoteCtrlSettings::RemoteCtrlSettings(QObject* parent) : QObject(parent)
{
    // The signals share one parameterless signature, so one loop variable can hold them. A signal
    // missing from this list would not lead to settingsChanged.
    for (auto changed : {&RemoteCtrlSettings::rs422ModeChanged, &RemoteCtrlSettings::tcpipModeChanged,
                         &RemoteCtrlSettings::masterTcOffsetChanged, &RemoteCtrlSettings::slaveTcOffsetChanged,
                         &RemoteCtrlSettings::autoStatusChanged, &RemoteCtrlSettings::jogModeStandardChanged,
                         &RemoteCtrlSettings::jogSensitiveChanged})
        connect(this, changed, this, &RemoteCtrlSettings::settingsChanged);
}

void RemoteCtrlSettings::setRs422Mode(RemoteMode mode)
{
    if (m_rs422Mode == mode)
        return;
    m_rs422Mode = mode;
    // Both fields are final before the first signal, so a slot never sees two active ports. Going
    // from TCP/IP slave to RS-422 master emits tcpipModeChanged, then rs422ModeChanged.
    if (mode != Off && m_tcpIpMode != Off) {
        m_tcpIpMode = Off;
        emit tcpipModeChanged();
    }
    emit rs422ModeChanged();
}

void RemoteCtrlSettings::setTcpIpMode(RemoteMode mode)
{
    if (m_tcpIpMode == mode)
        return;
    m_tcpIpMode = mode;
    // Off skips the branch that clears the TCP/IP port, so the mode just stored survives this
    // call.
    if (mode != Off)
        setRs422Mode(Off);
    emit tcpipModeChanged();
}

// The switch and the number share one signal, so a slot has to read both.
void RemoteCtrlSettings::setMasterTcOffsetEnabled(bool enabled)
{
    storeAndNotify(this, m_masterTcOffsetEnabled, enabled, &RemoteCtrlSettings::masterTcOffsetChanged);
}

void RemoteCtrlSettings::setMasterTcOffset(int offset)
{
    storeAndNotify(this, m_masterTcOffset, offset, &RemoteCtrlSettings::masterTcOffsetChanged);
}

void RemoteCtrlSettings::setSlaveTcOffsetEnabled(bool enabled)
{
    storeAndNotify(this, m_slaveTcOffsetEnabled, enabled, &RemoteCtrlSettings::slaveTcOffsetChanged);
}

void RemoteCtrlSettings::setSlaveTcOffset(int offset)
{
    storeAndNotify(this, m_slaveTcOffset, offset, &RemoteCtrlSettings::slaveTcOffsetChanged);
}

void RemoteCtrlSettings::setAutoStatus(bool on)
{
    storeAndNotify(this, m_autoStatus, on, &RemoteCtrlSettings::autoStatusChanged);
}

void RemoteCtrlSettings::setJogModeStandard(bool standard)
{
    storeAndNotify(this, m_jogModeStandard, standard, &RemoteCtrlSettings::jogModeStandardChanged);
}

void RemoteCtrlSettings::setJogSensitive(int sensitivity)
{
    storeAndNotify(this, m_jogSensitive, sensitivity, &RemoteCtrlSettings::jogSensitiveChanged);
}

void RemoteCtrlSettings::readXml(pugi::xml_node element)
{
    if (const auto mode = xmlMode(element, "rs422"))
        setRs422Mode(*mode);
    // Read second, so it wins when a file gives both ports a role: rs422 master with tcp_ip slave
    // ends with RS-422 off.
    if (const auto mode = xmlMode(element, "tcp_ip"))
        setTcpIpMode(*mode);
    // Unlike the modes, the offsets are set unconditionally: a file without them resets them to
    // off and 0.
    const XmlOffset master = readXmlOffset(element, "master_tc_offset");
    setMasterTcOffsetEnabled(master.enabled);
    setMasterTcOffset(master.offset);
    const XmlOffset slave = readXmlOffset(element, "slave_tc_offset");
    setSlaveTcOffsetEnabled(slave.enabled);
    setSlaveTcOffset(slave.offset);
    const std::string autoStatus = xmlTrimmedText(xmlChild(element, "auto_status"));
    if (!autoStatus.empty())
        setAutoStatus(xmlBool(autoStatus.c_str()));
}

void RemoteCtrlSettings::writeXml(pugi::xml_node element) const
{
    xmlAddTextChild(element, "rs422", enumToName(m_rs422Mode, remoteModeNames));
    xmlAddTextChild(element, "tcp_ip", enumToName(m_tcpIpMode, remoteModeNames));
    writeXmlOffset(element, "master_tc_offset", m_masterTcOffsetEnabled, m_masterTcOffset);
    writeXmlOffset(element, "slave_tc_offset", m_slaveTcOffsetEnabled, m_slaveTcOffset);
    xmlAddTextChild(element, "auto_status", xmlBoolText(m_autoStatus));
}
