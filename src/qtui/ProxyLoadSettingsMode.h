#pragma once
// Which groups of a channel's settings "copy to other channels" copies, as a bit mask that the
// copy page toggles group by group and the UI manager reads from `mode`. Bits 0x40 and 0x80
// name no group, yet "copy all" needs them set too.

#include <QObject>

struct QmlModule;

class ProxyLoadSettingsMode : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool audioRouting READ audioRouting NOTIFY modeChanged)
    Q_PROPERTY(bool diskAssignments READ diskAssignments NOTIFY modeChanged)
    Q_PROPERTY(bool previewOverlays READ previewOverlays NOTIFY modeChanged)
    Q_PROPERTY(bool charOutPrefs READ charOutPrefs NOTIFY modeChanged)
    Q_PROPERTY(bool charBurnPrefs READ charBurnPrefs NOTIFY modeChanged)
    Q_PROPERTY(bool lutBurnPrefs READ lutBurnPrefs NOTIFY modeChanged)
    Q_PROPERTY(bool copyAll READ copyAll NOTIFY modeChanged)

public:
    enum Group : uint {
        AudioRouting = 0x01,
        DiskAssignments = 0x02,
        PreviewOverlays = 0x04,
        CharOut = 0x08,
        CharBurn = 0x10,
        LutBurn = 0x20,
    };
    static constexpr uint kAllGroups = 0xFF;
    // Audio routing, preview overlays, character burn, LUT burn and the two unnamed bits.
    static constexpr uint kDefaultMode = 0xF5;

    explicit ProxyLoadSettingsMode(QObject* parent = nullptr);

    uint mode() const { return m_mode; }
    void setMode(uint mode);
    bool audioRouting() const { return has(AudioRouting); }
    bool diskAssignments() const { return has(DiskAssignments); }
    bool previewOverlays() const { return has(PreviewOverlays); }
    bool charOutPrefs() const { return has(CharOut); }
    bool charBurnPrefs() const { return has(CharBurn); }
    bool lutBurnPrefs() const { return has(LutBurn); }
    bool copyAll() const { return (m_mode & kAllGroups) == kAllGroups; }

    static void registerQmlType(const QmlModule& module);

public slots:
    // Each toggle flips its group and always signals.
    void toggleAudioRouting() { toggle(AudioRouting); }
    void toggleDiskAssignments() { toggle(DiskAssignments); }
    void togglePreviewOverlays() { toggle(PreviewOverlays); }
    void toggleCharOut() { toggle(CharOut); }
    void toggleCharBurn() { toggle(CharBurn); }
    void toggleLutBurn() { toggle(LutBurn); }
    void setCopyAll() { setMode(m_mode | kAllGroups); }

signals:
    void modeChanged();

private:
    bool has(Group group) const { return (m_mode & group) != 0; }
    void toggle(Group group);

    uint m_mode = kDefaultMode;
};
