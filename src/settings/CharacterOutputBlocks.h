#pragma once
// The text blocks of a channel's character output, each a BaseBlockSettings with its own
// switches: the running timecode (status, timecode, captions and encoder-name parts), the
// remaining timecode, the file name, the GPS position and a text of the user's. Each block
// starts at its own place and font size; a change of any of its values, base ones included,
// is announced as settingsChanged.
//
// JSON form: the base keys, then the block's switches (and "text"), each false or empty when
// absent. Legacy XML form: the base children, then one child element per switch carrying it
// in its attribute "enabled"; the user text is the text of the "text" child.

#include "settings/BaseBlockSettings.h"

#include <QString>

#include <vector>

// What the text blocks share: the switches, each named by its JSON key and its XML element.
// The blocks name them as Qt properties; their order is the order they are read and written.
class SwitchedBlockSettings : public BaseBlockSettings {
    Q_OBJECT

public:
    struct Switch {
        const char* key;
        const char* xmlName;
        bool on; // the construction value
    };

    void assignFrom(const SwitchedBlockSettings& other);

    template <class V>
    void visitAttributes(V& v)
    {
        BaseBlockSettings::visitAttributes(v);
        visitSwitches(v);
    }

    void readXml(pugi::xml_node element) override;
    void writeXml(pugi::xml_node element) const override;

signals:
    void settingsChanged();

protected:
    SwitchedBlockSettings(QPointF position, uint fontSize, std::vector<Switch> switches, QObject* parent);

    bool isOn(size_t index) const { return m_switches[index].on; }
    void setOn(size_t index, bool on);

    template <class V>
    void visitSwitches(V& v)
    {
        for (size_t k = 0; k < m_switches.size(); ++k)
            v.accessorAttribute(
                m_switches[k].key, [this, k] { return isOn(k); }, [this, k](bool on) { setOn(k, on); }, false);
    }

private:
    std::vector<Switch> m_switches;
};

class TimecodeBlockSettings : public SwitchedBlockSettings {
    Q_OBJECT
    Q_PROPERTY(bool statusEnabled READ statusEnabled WRITE setStatusEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool timecodeEnabled READ timecodeEnabled WRITE setTimecodeEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool captionsEnabled READ captionsEnabled WRITE setCaptionsEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool encNameEnabled READ encNameEnabled WRITE setEncNameEnabled NOTIFY settingsChanged)

public:
    explicit TimecodeBlockSettings(QObject* parent = nullptr);

    bool statusEnabled() const { return isOn(Status); }
    void setStatusEnabled(bool enabled) { setOn(Status, enabled); }
    bool timecodeEnabled() const { return isOn(Timecode); }
    void setTimecodeEnabled(bool enabled) { setOn(Timecode, enabled); }
    bool captionsEnabled() const { return isOn(Captions); }
    void setCaptionsEnabled(bool enabled) { setOn(Captions, enabled); }
    bool encNameEnabled() const { return isOn(EncName); }
    void setEncNameEnabled(bool enabled) { setOn(EncName, enabled); }

private:
    enum { Status, Timecode, Captions, EncName };
};

class RemTimecodeBlockSettings : public SwitchedBlockSettings {
    Q_OBJECT
    Q_PROPERTY(bool remTimecodeEnabled READ remTimecodeEnabled WRITE setRemTimecodeEnabled NOTIFY settingsChanged)

public:
    explicit RemTimecodeBlockSettings(QObject* parent = nullptr);

    bool remTimecodeEnabled() const { return isOn(0); }
    void setRemTimecodeEnabled(bool enabled) { setOn(0, enabled); }
};

class FilenameBlockSettings : public SwitchedBlockSettings {
    Q_OBJECT
    Q_PROPERTY(bool fileNameEnabled READ fileNameEnabled WRITE setFileNameEnabled NOTIFY settingsChanged)

public:
    explicit FilenameBlockSettings(QObject* parent = nullptr);

    bool fileNameEnabled() const { return isOn(0); }
    void setFileNameEnabled(bool enabled) { setOn(0, enabled); }
};

class GpsBlockSettings : public SwitchedBlockSettings {
    Q_OBJECT
    Q_PROPERTY(bool gpsEnabled READ gpsEnabled WRITE setGpsEnabled NOTIFY settingsChanged)

public:
    explicit GpsBlockSettings(QObject* parent = nullptr);

    bool gpsEnabled() const { return isOn(0); }
    void setGpsEnabled(bool enabled) { setOn(0, enabled); }
};

// Its switch is the attribute of the "text" child that carries the text.
class UserTextBlockSettings : public SwitchedBlockSettings {
    Q_OBJECT
    Q_PROPERTY(bool textEnabled READ textEnabled WRITE setTextEnabled NOTIFY settingsChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY settingsChanged)

public:
    explicit UserTextBlockSettings(QObject* parent = nullptr);

    bool textEnabled() const { return isOn(0); }
    void setTextEnabled(bool enabled) { setOn(0, enabled); }
    const QString& text() const { return m_text; }
    void setText(const QString& text);

    void assignFrom(const UserTextBlockSettings& other);

    template <class V>
    void visitAttributes(V& v)
    {
        BaseBlockSettings::visitAttributes(v);
        v.accessorAttribute("text", [this] { return m_text; }, [this](const QString& text) { setText(text); }, QString());
        visitSwitches(v);
    }

    void readXml(pugi::xml_node element) override;
    void writeXml(pugi::xml_node element) const override;

private:
    QString m_text;
};
