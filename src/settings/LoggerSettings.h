#pragma once
// Which messages of the log the operator sees: in the message list (errors, warnings, info)
// and on screen (errors, warnings). A project starts with all but the on-screen warnings on.

#include <pugixml.hpp>

#include <QObject>

#include <array>

class LoggerSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showErrors READ showErrors WRITE setShowErrors NOTIFY settingsChanged)
    Q_PROPERTY(bool showWarnings READ showWarnings WRITE setShowWarnings NOTIFY settingsChanged)
    Q_PROPERTY(bool showInfoMessages READ showInfoMessages WRITE setShowInfoMessages NOTIFY settingsChanged)
    Q_PROPERTY(bool osdErrors READ osdErrors WRITE setOsdErrors NOTIFY settingsChanged)
    Q_PROPERTY(bool osdWarnings READ osdWarnings WRITE setOsdWarnings NOTIFY settingsChanged)

public:
    explicit LoggerSettings(QObject* parent = nullptr);

    bool showErrors() const { return m_switches[ShowErrors]; }
    bool showWarnings() const { return m_switches[ShowWarnings]; }
    bool showInfoMessages() const { return m_switches[ShowInfoMessages]; }
    bool osdErrors() const { return m_switches[OsdErrors]; }
    bool osdWarnings() const { return m_switches[OsdWarnings]; }
    void setShowErrors(bool on) { setSwitch(ShowErrors, on); }
    void setShowWarnings(bool on) { setSwitch(ShowWarnings, on); }
    void setShowInfoMessages(bool on) { setSwitch(ShowInfoMessages, on); }
    void setOsdErrors(bool on) { setSwitch(OsdErrors, on); }
    void setOsdWarnings(bool on) { setSwitch(OsdWarnings, on); }

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("showErrors", true);
        v.propertyAttribute("showWarnings", true);
        v.propertyAttribute("showInfoMessages", true);
        v.propertyAttribute("osdErrors", true);
        v.propertyAttribute("osdWarnings", false);
    }

    // The legacy form: the switches as attributes ("show_errors", ...) of `element`, written
    // "0" or "1"; reading changes only the switches whose attribute is present.
    void writeXml(pugi::xml_node element) const;
    void readXml(pugi::xml_node element);

signals:
    void settingsChanged();

private:
    enum Switch { ShowErrors, ShowWarnings, ShowInfoMessages, OsdErrors, OsdWarnings, SwitchCount };

    void setSwitch(Switch which, bool on);

    std::array<bool, SwitchCount> m_switches{true, true, true, true, false};
};
