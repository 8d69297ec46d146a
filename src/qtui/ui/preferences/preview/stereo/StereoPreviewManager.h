#pragma once
// How a stereo channel's preview shows its two eyes (QML: channel.stereoPreview, or made in a
// page): one eye, the eyes in turn, or both combined, shifted apart by the convergence. Mode and
// convergence are machine-wide: every manager reads them from prefs.ini when it is made, and a
// write on any manager stores them there. Each eye has a preview manager of its own for flips
// and a look-up table over the channel's; the manager owns a default one per eye.

#include "qtui/ui/preferences/preview/textures/PreviewManager.h"

#include <QObject>
#include <QPointer>

struct QmlModule;

class StereoPreviewManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(StereoMode mode READ mode WRITE setMode NOTIFY dataChanged)
    Q_PROPERTY(int convergence READ convergence WRITE setConvergence NOTIFY dataChanged)
    Q_PROPERTY(PreviewManager* leftPreview READ leftPreview WRITE setLeftPreview NOTIFY dataChanged)
    Q_PROPERTY(PreviewManager* rightPreview READ rightPreview WRITE setRightPreview NOTIFY dataChanged)

public:
    enum StereoMode {
        Invalid = -1,
        LeftOnly = 0,
        RightOnly = 1,
        SideBySide = 2,
        TopBottom = 3,
        AnaglyphColor = 4,
        AnaglyphGray = 5,
        AnaglyphHcolor = 6,
        AnaglyphOptimized = 7,
        Overlay = 8,
        LumaDifference = 9,
        FlipFlop = 10,
        Interlace = 12,
        Default = FlipFlop,
    };
    Q_ENUM(StereoMode)

    explicit StereoPreviewManager(QObject* parent = nullptr);

    StereoMode mode() const { return m_mode; }
    // Picture pixels.
    int convergence() const { return m_convergence; }
    PreviewManager* leftPreview() const { return m_left; }
    PreviewManager* rightPreview() const { return m_right; }

    void setMode(StereoMode mode);
    void setConvergence(int convergence);
    // Null, or the destruction of the manager in place, selects the own default manager.
    void setLeftPreview(PreviewManager* manager);
    void setRightPreview(PreviewManager* manager);

    static void registerQmlType(const QmlModule& module);

signals:
    // Also every change of the eyes' preview managers.
    void dataChanged();

private:
    // Stores a differing value, also in prefs.ini under `key`, and announces it.
    template <class T>
    void keep(T& field, T value, const char* key);
    void replaceEye(QPointer<PreviewManager>& current, PreviewManager* own, PreviewManager* manager);

    StereoMode m_mode = Default;
    int m_convergence = 0;
    PreviewManager* m_ownLeft;
    PreviewManager* m_ownRight;
    QPointer<PreviewManager> m_left;
    QPointer<PreviewManager> m_right;
};
