#pragma once
// How one channel is remote-controlled: the role of its RS-422 port and of its TCP/IP control
// port, the master and slave timecode offsets with their switches, the auto-edit switch of the
// deck-control panel, and how the emulated deck answers jog commands.
//
// At most one of the two ports is out of "off" once a setter returns: choosing a role for one
// port switches the other one off. Every stored change also emits settingsChanged, so the
// project is saved; a setter that changes both ports emits it twice. The offsets and the jog
// sensitivity are kept as written (the pages offer -99..99 and 1..5).
//
// JSON form: the nine properties below rs422ModeInt under their own names, the modes by their
// names in remoteModeNames; an absent key resets its property to the default. The legacy XML
// form (the channel's "remote_ctrl" element) holds neither jog setting.

#include "settings/EnumNameTables.h"
#include "settings/JsonAttributes.h"

#include <pugixml.hpp>

#include <QObject>

class RemoteCtrlSettings : public QObject {
    Q_OBJECT
public:
    // Stored by the names of remoteModeNames: "off", "master", "slave", "slave-vdcp". Any int
    // written through the property is kept, so a value may have no name.
    enum RemoteMode : int {
        Off = 0,
        Master = 1,    // the channel drives an external deck over the port
        Slave = 2,     // the channel answers an edit controller as an emulated deck
        SlaveVdcp = 3, // the channel answers a VDCP controller
    };
    Q_ENUM(RemoteMode)

private:
    Q_PROPERTY(RemoteMode rs422Mode READ rs422Mode WRITE setRs422Mode NOTIFY rs422ModeChanged)
    Q_PROPERTY(int rs422ModeInt READ rs422ModeInt NOTIFY rs422ModeChanged)
    Q_PROPERTY(RemoteMode tcpIpMode READ tcpIpMode WRITE setTcpIpMode NOTIFY tcpipModeChanged)
    Q_PROPERTY(bool masterTcOffsetEnabled READ masterTcOffsetEnabled WRITE setMasterTcOffsetEnabled NOTIFY
                   masterTcOffsetChanged)
    Q_PROPERTY(int masterTcOffset READ masterTcOffset WRITE setMasterTcOffset NOTIFY masterTcOffsetChanged)
    Q_PROPERTY(bool slaveTcOffsetEnabled READ slaveTcOffsetEnabled WRITE setSlaveTcOffsetEnabled NOTIFY
                   slaveTcOffsetChanged)
    Q_PROPERTY(int slaveTcOffset READ slaveTcOffset WRITE setSlaveTcOffset NOTIFY slaveTcOffsetChanged)
    Q_PROPERTY(bool autoStatus READ autoStatus WRITE setAutoStatus NOTIFY autoStatusChanged)
    Q_PROPERTY(bool jogModeStandard READ jogModeStandard WRITE setJogModeStandard NOTIFY jogModeStandardChanged)
    Q_PROPERTY(int jogSensitive READ jogSensitive WRITE setJogSensitive NOTIFY jogSensitiveChanged)

public:
    static constexpr bool DefaultJogModeStandard = true;
    static constexpr int DefaultJogSensitive = 5;
    // The choices the set-up pages offer: sensitivity 1 to 5, timecode offsets of up to 99
    // frames either way.
    static constexpr int kMaxJogSensitive = 5;
    static constexpr int kMaxTcOffset = 99;

    explicit RemoteCtrlSettings(QObject* parent = nullptr);

    RemoteMode rs422Mode() const { return m_rs422Mode; }
    int rs422ModeInt() const { return m_rs422Mode; }
    // A mode other than off switches the TCP/IP port off first.
    void setRs422Mode(RemoteMode mode);
    RemoteMode tcpIpMode() const { return m_tcpIpMode; }
    // A mode other than off switches the RS-422 port off first.
    void setTcpIpMode(RemoteMode mode);

    bool masterTcOffsetEnabled() const { return m_masterTcOffsetEnabled; }
    void setMasterTcOffsetEnabled(bool enabled);
    int masterTcOffset() const { return m_masterTcOffset; }
    void setMasterTcOffset(int offset);
    bool slaveTcOffsetEnabled() const { return m_slaveTcOffsetEnabled; }
    void setSlaveTcOffsetEnabled(bool enabled);
    int slaveTcOffset() const { return m_slaveTcOffset; }
    void setSlaveTcOffset(int offset);
    // The deck-control panel's auto-edit switch, which the capture side also consults.
    bool autoStatus() const { return m_autoStatus; }
    void setAutoStatus(bool on);
    // true: standard jog; false: time-based jog.
    bool jogModeStandard() const { return m_jogModeStandard; }
    void setJogModeStandard(bool standard);
    int jogSensitive() const { return m_jogSensitive; }
    void setJogSensitive(int sensitivity);

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("rs422Mode", remoteModeNames, Off);
        v.propertyAttribute("tcpIpMode", remoteModeNames, Off);
        v.propertyAttribute("masterTcOffsetEnabled", false);
        v.rangedPropertyAttribute("masterTcOffset", 0, -kMaxTcOffset, kMaxTcOffset);
        v.propertyAttribute("slaveTcOffsetEnabled", false);
        v.rangedPropertyAttribute("slaveTcOffset", 0, -kMaxTcOffset, kMaxTcOffset);
        v.propertyAttribute("autoStatus", false);
        v.propertyAttribute("jogModeStandard", DefaultJogModeStandard);
        v.rangedPropertyAttribute("jogSensitive", DefaultJogSensitive, 1, kMaxJogSensitive);
    }

    // The children of the channel's "remote_ctrl" element. Reading reports nothing: a mode
    // name it does not know reads as off, an offset that is no number as 0.
    void readXml(pugi::xml_node element);
    void writeXml(pugi::xml_node element) const;

signals:
    void settingsChanged();
    void rs422ModeChanged();
    void tcpipModeChanged();
    void masterTcOffsetChanged();
    void slaveTcOffsetChanged();
    void autoStatusChanged();
    void jogModeStandardChanged();
    void jogSensitiveChanged();

private:
    RemoteMode m_rs422Mode = Off;
    RemoteMode m_tcpIpMode = Off;
    bool m_masterTcOffsetEnabled = false;
    int m_masterTcOffset = 0;
    bool m_slaveTcOffsetEnabled = false;
    int m_slaveTcOffset = 0;
    bool m_autoStatus = false;
    bool m_jogModeStandard = DefaultJogModeStandard;
    int m_jogSensitive = DefaultJogSensitive;
};
