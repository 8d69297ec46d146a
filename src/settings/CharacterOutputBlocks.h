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

class TimecodeBlockSettings : public BaseBlockSettings {
    Q_OBJECT
    Q_PROPERTY(bool statusEnabled READ statusEnabled WRITE setStatusEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool timecodeEnabled READ timecodeEnabled WRITE setTimecodeEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool captionsEnabled READ captionsEnabled WRITE setCaptionsEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool encNameEnabled READ encNameEnabled WRITE setEncNameEnabled NOTIFY settingsChanged)

public:
    explicit TimecodeBlockSettings(QObject* parent = nullptr);

    bool statusEnabled() const { return m_statusEnabled; }
    void setStatusEnabled(bool enabled);
    bool timecodeEnabled() const { return m_timecodeEnabled; }
    void setTimecodeEnabled(bool enabled);
    bool captionsEnabled() const { return m_captionsEnabled; }
    void setCaptionsEnabled(bool enabled);
    bool encNameEnabled() const { return m_encNameEnabled; }
    void setEncNameEnabled(bool enabled);

    void assignFrom(const TimecodeBlockSettings& other);

    template <class V>
    void visitAttributes(V& v)
    {
        BaseBlockSettings::visitAttributes(v);
        v.accessorAttribute("statusEnabled", [this] { return m_statusEnabled; }, [this](bool on) { setStatusEnabled(on); }, false);
        v.accessorAttribute("timecodeEnabled", [this] { return m_timecodeEnabled; }, [this](bool on) { setTimecodeEnabled(on); }, false);
        v.accessorAttribute("captionsEnabled", [this] { return m_captionsEnabled; }, [this](bool on) { setCaptionsEnabled(on); }, false);
        v.accessorAttribute("encNameEnabled", [this] { return m_encNameEnabled; }, [this](bool on) { setEncNameEnabled(on); }, false);
    }

    void readXml(pugi::xml_node element) override;
    void writeXml(pugi::xml_node element) const override;

signals:
    void settingsChanged();

private:
    bool m_statusEnabled = true;
    bool m_timecodeEnabled = true;
    bool m_captionsEnabled = true;
    bool m_encNameEnabled = true;
};

class RemTimecodeBlockSettings : public BaseBlockSettings {
    Q_OBJECT
    Q_PROPERTY(bool remTimecodeEnabled READ remTimecodeEnabled WRITE setRemTimecodeEnabled NOTIFY settingsChanged)

public:
    explicit RemTimecodeBlockSettings(QObject* parent = nullptr);

    bool remTimecodeEnabled() const { return m_enabled; }
    void setRemTimecodeEnabled(bool enabled);

    void assignFrom(const RemTimecodeBlockSettings& other);

    template <class V>
    void visitAttributes(V& v)
    {
        BaseBlockSettings::visitAttributes(v);
        v.accessorAttribute("remTimecodeEnabled", [this] { return m_enabled; }, [this](bool on) { setRemTimecodeEnabled(on); }, false);
    }

    void readXml(pugi::xml_node element) override;
    void writeXml(pugi::xml_node element) const override;

signals:
    void settingsChanged();

private:
    bool m_enabled = true;
};

class FilenameBlockSettings : public BaseBlockSettings {
    Q_OBJECT
    Q_PROPERTY(bool fileNameEnabled READ fileNameEnabled WRITE setFileNameEnabled NOTIFY settingsChanged)

public:
    explicit FilenameBlockSettings(QObject* parent = nullptr);

    bool fileNameEnabled() const { return m_enabled; }
    void setFileNameEnabled(bool enabled);

    void assignFrom(const FilenameBlockSettings& other);

    template <class V>
    void visitAttributes(V& v)
    {
        BaseBlockSettings::visitAttributes(v);
        v.accessorAttribute("fileNameEnabled", [this] { return m_enabled; }, [this](bool on) { setFileNameEnabled(on); }, false);
    }

    void readXml(pugi::xml_node element) override;
    void writeXml(pugi::xml_node element) const override;

signals:
    void settingsChanged();

private:
    bool m_enabled = true;
};

class GpsBlockSettings : public BaseBlockSettings {
    Q_OBJECT
    Q_PROPERTY(bool gpsEnabled READ gpsEnabled WRITE setGpsEnabled NOTIFY settingsChanged)

public:
    explicit GpsBlockSettings(QObject* parent = nullptr);

    bool gpsEnabled() const { return m_enabled; }
    void setGpsEnabled(bool enabled);

    void assignFrom(const GpsBlockSettings& other);

    template <class V>
    void visitAttributes(V& v)
    {
        BaseBlockSettings::visitAttributes(v);
        v.accessorAttribute("gpsEnabled", [this] { return m_enabled; }, [this](bool on) { setGpsEnabled(on); }, false);
    }

    void readXml(pugi::xml_node element) override;
    void writeXml(pugi::xml_node element) const override;

signals:
    void settingsChanged();

private:
    bool m_enabled = false;
};

class UserTextBlockSettings : public BaseBlockSettings {
    Q_OBJECT
    Q_PROPERTY(bool textEnabled READ textEnabled WRITE setTextEnabled NOTIFY settingsChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY settingsChanged)

public:
    explicit UserTextBlockSettings(QObject* parent = nullptr);

    bool textEnabled() const { return m_enabled; }
    void setTextEnabled(bool enabled);
    const QString& text() const { return m_text; }
    void setText(const QString& text);

    void assignFrom(const UserTextBlockSettings& other);

    template <class V>
    void visitAttributes(V& v)
    {
        BaseBlockSettings::visitAttributes(v);
        v.accessorAttribute("text", [this] { return m_text; }, [this](const QString& text) { setText(text); }, QString());
        v.accessorAttribute("textEnabled", [this] { return m_enabled; }, [this](bool on) { setTextEnabled(on); }, false);
    }

    void readXml(pugi::xml_node element) override;
    void writeXml(pugi::xml_node element) const override;

signals:
    void settingsChanged();

private:
    bool m_enabled = true;
    QString m_text;
};
