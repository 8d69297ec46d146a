#pragma once
// The naming templates of one encoder: the folder templates of its primary and secondary
// files, the file-name and tape-id templates, and the suffixes that mark segment files and
// EDL-segment files on each destination, each suffix with its own switch. The texts are kept
// as written; the record side fills in their tokens. A suffix whose switch is off reaches the
// record parameters as an empty text (the effective suffixes).
//
// Text edits announce themselves and then settingsChanged; a switch announces only itself.
// JSON form: the twelve property names as keys, each absent key reading as its default.

#include "settings/JsonAttributes.h"

#include <pugixml.hpp>

#include <QObject>
#include <QString>

#include <array>
#include <string>

class NameTemplateSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString primaryPath READ primaryPath WRITE setPrimaryPath NOTIFY primaryPathChanged)
    Q_PROPERTY(QString secondaryPath READ secondaryPath WRITE setSecondaryPath NOTIFY secondaryPathChanged)
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)
    Q_PROPERTY(QString tapeId READ tapeId WRITE setTapeId NOTIFY tapeIdChanged)
    Q_PROPERTY(QString primarySegSuffix READ primarySegSuffix WRITE setPrimarySegSuffix NOTIFY primarySegSuffixChanged)
    Q_PROPERTY(QString primaryEdlSuffix READ primaryEdlSuffix WRITE setPrimaryEdlSuffix NOTIFY primaryEdlSuffixChanged)
    Q_PROPERTY(QString secondarySegSuffix READ secondarySegSuffix WRITE setSecondarySegSuffix NOTIFY
                   secondarySegSuffixChanged)
    Q_PROPERTY(QString secondaryEdlSuffix READ secondaryEdlSuffix WRITE setSecondaryEdlSuffix NOTIFY
                   secondaryEdlSuffixChanged)
    Q_PROPERTY(bool isPrimarySegSuffix READ isPrimarySegSuffix WRITE setIsPrimarySegSuffix NOTIFY
                   primarySegSuffixEnabledChanged)
    Q_PROPERTY(bool isPrimaryEdlSuffix READ isPrimaryEdlSuffix WRITE setIsPrimaryEdlSuffix NOTIFY
                   primaryEdlSuffixEnabledChanged)
    Q_PROPERTY(bool isSecondarySegSuffix READ isSecondarySegSuffix WRITE setIsSecondarySegSuffix NOTIFY
                   secondarySegSuffixEnabledChanged)
    Q_PROPERTY(bool isSecondaryEdlSuffix READ isSecondaryEdlSuffix WRITE setIsSecondaryEdlSuffix NOTIFY
                   secondaryEdlSuffixEnabledChanged)

public:
    // The texts and switches in the order of their signals and of both stored forms.
    enum Text { PrimaryPath, SecondaryPath, FileName, TapeId, PrimarySeg, PrimaryEdl, SecondarySeg, SecondaryEdl };
    static constexpr size_t TextCount = 8;
    static constexpr size_t SwitchCount = 4; // the switches of PrimarySeg ... SecondaryEdl

    explicit NameTemplateSettings(QObject* parent = nullptr);

    QString primaryPath() const { return qText(PrimaryPath); }
    QString secondaryPath() const { return qText(SecondaryPath); }
    QString fileName() const { return qText(FileName); }
    QString tapeId() const { return qText(TapeId); }
    QString primarySegSuffix() const { return qText(PrimarySeg); }
    QString primaryEdlSuffix() const { return qText(PrimaryEdl); }
    QString secondarySegSuffix() const { return qText(SecondarySeg); }
    QString secondaryEdlSuffix() const { return qText(SecondaryEdl); }
    const std::string& text(Text which) const { return m_texts[which]; }

    // A differing text is stored; an empty suffix becomes its default ("_seg", "_edl").
    void setText(Text which, const std::string& text);
    void setPrimaryPath(const QString& text) { setText(PrimaryPath, text.toStdString()); }
    void setSecondaryPath(const QString& text) { setText(SecondaryPath, text.toStdString()); }
    void setFileName(const QString& text) { setText(FileName, text.toStdString()); }
    void setTapeId(const QString& text) { setText(TapeId, text.toStdString()); }
    void setPrimarySegSuffix(const QString& text) { setText(PrimarySeg, text.toStdString()); }
    void setPrimaryEdlSuffix(const QString& text) { setText(PrimaryEdl, text.toStdString()); }
    void setSecondarySegSuffix(const QString& text) { setText(SecondarySeg, text.toStdString()); }
    void setSecondaryEdlSuffix(const QString& text) { setText(SecondaryEdl, text.toStdString()); }

    bool isPrimarySegSuffix() const { return switchOf(PrimarySeg); }
    bool isPrimaryEdlSuffix() const { return switchOf(PrimaryEdl); }
    bool isSecondarySegSuffix() const { return switchOf(SecondarySeg); }
    bool isSecondaryEdlSuffix() const { return switchOf(SecondaryEdl); }
    void setSwitch(Text suffix, bool on);
    void setIsPrimarySegSuffix(bool on) { setSwitch(PrimarySeg, on); }
    void setIsPrimaryEdlSuffix(bool on) { setSwitch(PrimaryEdl, on); }
    void setIsSecondarySegSuffix(bool on) { setSwitch(SecondarySeg, on); }
    void setIsSecondaryEdlSuffix(bool on) { setSwitch(SecondaryEdl, on); }

    // The suffix when its switch is on, else empty.
    std::string effectivePrimarySegSuffix() const { return effectiveSuffix(PrimarySeg); }
    std::string effectivePrimaryEdlSuffix() const { return effectiveSuffix(PrimaryEdl); }
    std::string effectiveSecondarySegSuffix() const { return effectiveSuffix(SecondarySeg); }
    std::string effectiveSecondaryEdlSuffix() const { return effectiveSuffix(SecondaryEdl); }

    template <class V>
    void visitAttributes(V& v)
    {
        for (size_t i = 0; i < TextCount; ++i)
            v.propertyAttribute(textKey(i), defaultText(i));
        for (size_t i = 0; i < SwitchCount; ++i)
            v.propertyAttribute(switchKey(i), true);
    }

    // The encoder's "name_templates" element. A missing or empty text element reads as its
    // default, a missing or empty switch as on; reading announces every member once.
    void readXml(pugi::xml_node element);
    void writeXml(pugi::xml_node element) const;

public slots:
    // Every member back to its default; announces every member once, changed or not.
    void resetToDefaults();

signals:
    void settingsChanged();
    void primaryPathChanged();
    void secondaryPathChanged();
    void fileNameChanged();
    void tapeIdChanged();
    void primarySegSuffixChanged();
    void primaryEdlSuffixChanged();
    void secondarySegSuffixChanged();
    void secondaryEdlSuffixChanged();
    void primarySegSuffixEnabledChanged();
    void primaryEdlSuffixEnabledChanged();
    void secondarySegSuffixEnabledChanged();
    void secondaryEdlSuffixEnabledChanged();

private:
    static const char* textKey(size_t i);
    static const char* switchKey(size_t i);
    static const char* defaultText(size_t i);
    QString qText(Text which) const { return QString::fromStdString(m_texts[which]); }
    bool switchOf(Text suffix) const { return m_switches[suffix - PrimarySeg]; }
    std::string effectiveSuffix(Text suffix) const { return switchOf(suffix) ? m_texts[suffix] : std::string(); }
    void announceAll();

    std::array<std::string, TextCount> m_texts;
    std::array<bool, SwitchCount> m_switches{};
};
