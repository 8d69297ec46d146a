#pragma once
// The analysis tool shown over one channel's preview (QML: channel.analysis): which tool, the
// colour component and scale it shows, whether it is drawn over the picture, and the clipping
// threshold. Only the histogram, the scope and the waveform can be drawn over the picture; the
// overlay switch keeps its value while another tool is chosen.

#include <QObject>

struct QmlModule;

class AnalysisManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool overlay READ overlay WRITE setOverlay NOTIFY dataChanged)
    Q_PROPERTY(Tool tool READ tool WRITE setTool NOTIFY dataChanged)
    Q_PROPERTY(Component component READ component WRITE setComponent NOTIFY dataChanged)
    Q_PROPERTY(Wavescale wavescale READ wavescale WRITE setWavescale NOTIFY dataChanged)
    Q_PROPERTY(int clippingCutoff READ clippingCutoff WRITE setClippingCutoff NOTIFY dataChanged)

public:
    enum Tool { None = 0, Edge = 1, Clipping = 2, Histogram = 3, Scope = 4, Waveform = 5 };
    Q_ENUM(Tool)
    enum Component { Luma = 1, Red = 2, Green = 3, Blue = 4 };
    Q_ENUM(Component)
    enum Wavescale { _100 = 0, _255 = 1, _ire = 2 };
    Q_ENUM(Wavescale)

    using QObject::QObject;

    // The stored switch, and only while the tool can be drawn over the picture.
    bool overlay() const;
    Tool tool() const { return m_tool; }
    Component component() const { return m_component; }
    Wavescale wavescale() const { return m_wavescale; }
    int clippingCutoff() const { return m_clippingCutoff; }

    void setOverlay(bool overlay);
    void setTool(Tool tool);
    void setComponent(Component component);
    void setWavescale(Wavescale wavescale);
    void setClippingCutoff(int cutoff);

    static void registerQmlType(const QmlModule& module);

signals:
    void dataChanged();

private:
    bool m_overlay = false;
    Tool m_tool = None;
    Component m_component = Luma;
    Wavescale m_wavescale = _100;
    int m_clippingCutoff = 90;
};
