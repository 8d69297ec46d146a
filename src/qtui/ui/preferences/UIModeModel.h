#pragma once
// The hardware modes (the prefs.ini "syscfg" names) that the machine's video cards, processors
// and graphics cards allow, one row each with its label, the stored one current. A click stores
// that row's mode, which decides the channel layout at the next start. The rows and the current
// row are settled when the model is made: a stored mode that is not offered is replaced by the
// first offered one (the start-up makes one model for that alone, before the layout is chosen).

#include "settings/BaseSettingsModel.h"

#include <vector>

class VideoIOManager;

struct QmlModule;

class UIModeModel : public BaseSettingsModel {
    Q_OBJECT

public:
    enum Mode {
        Normal,
        NormalRgb,
        Single,
        M3D,
        M4K,
        Raw,
        DualLink,
        HighFps,
        VJ8Inputs,
        OneBFCard,
        ThreeEncoders,
        LevelB3GRGB,
        One4Kout,
        _6i2o,
        UHD1i1o,
    };
    Q_ENUM(Mode)

    // The modes of the system's video devices (none before the system is up).
    explicit UIModeModel(QObject* parent = nullptr);
    UIModeModel(const VideoIOManager& devices, QObject* parent);

    // A row outside the list is ignored.
    void handleClickByIndex(int index) override;
    int count() const override;
    // Empty for a row outside the list.
    QString text(int row) const override;
    bool isCurrent(int row) const override;

    // The row's mode; Normal outside the list.
    Mode mode(int row) const;

    // The name a mode is stored under ("" for Normal); and back, where an empty or unknown
    // name (also "normal") is Normal.
    static const char* modeName(Mode mode);
    static Mode modeFromName(const std::string& name);

    static void registerQmlType(const QmlModule& module);

private:
    struct Row {
        Mode mode;
        QString label;
    };

    void store(Mode mode);

    std::vector<Row> m_rows;
    int m_current = 0;
};
