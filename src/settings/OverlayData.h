#pragma once
// The four guides drawn over a channel's preview (never over recorded or output frames): the
// frame of a picture aspect ratio, the shading outside that frame, the safe area and a grid or
// centre crosshair. Each part announces every property, the derived ones included, with
// dataChanged. A write is stored only when it differs from the stored value and lies in the
// property's range; any other write is ignored without a word, whoever makes it (QML, a copy,
// the JSON or XML readers). The preview draws with `color`, which is `basicColor` with its
// alpha set to the part's opacity percentage; the pages edit `basicColor`.

#include <QColor>
#include <QObject>
#include <QSize>

// What every part holds: its switch, its colour and the opacity it is drawn at.
class OverlayPartData : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY dataChanged)
    Q_PROPERTY(QColor color READ color NOTIFY dataChanged)
    Q_PROPERTY(QColor basicColor READ basicColor WRITE setBasicColor NOTIFY dataChanged)

public:
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QColor color() const;
    QColor basicColor() const { return m_basicColor; }
    void setBasicColor(const QColor& color);

signals:
    void dataChanged();

protected:
    OverlayPartData(const QColor& basicColor, int drawingOpacity, QObject* parent);

    // Percent, 0..100.
    int drawingOpacity() const { return m_drawingOpacity; }
    void setDrawingOpacity(int percent);

    // The write rule of every property: stored, and announced, only when it differs from the
    // stored value and `inRange` takes it.
    template <class T, class InRange>
    void store(T& field, const T& value, InRange inRange)
    {
        if (field == value || !inRange(value))
            return;
        field = value;
        emit dataChanged();
    }

private:
    bool m_enabled = false;
    QColor m_basicColor;
    int m_drawingOpacity;
};

// A part with a value, the user's own value and an opacity; the class below names them as Qt
// properties.
template <class T>
class OverlayValuePartData : public OverlayPartData {
public:
    using Range = bool (*)(const T&);
    // The construction values, which are also what absent JSON keys read as.
    struct Defaults {
        T value;
        Range valueRange;
        T userValue;
        Range userValueRange;
        QColor basicColor;
        int opacity;
    };

    T value() const { return m_value; }
    void setValue(const T& value) { store(m_value, value, m_defaults.valueRange); }
    T userValue() const { return m_userValue; }
    void setUserValue(const T& value) { store(m_userValue, value, m_defaults.userValueRange); }
    // Percent, 0..100.
    int opacity() const { return drawingOpacity(); }
    void setOpacity(int percent) { setDrawingOpacity(percent); }

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("enabled", false);
        visitValues(v);
    }

protected:
    OverlayValuePartData(const Defaults& defaults, QObject* parent)
        : OverlayPartData(defaults.basicColor, defaults.opacity, parent), m_defaults(defaults), m_value(defaults.value),
          m_userValue(defaults.userValue)
    {
    }

    template <class V>
    void visitValues(V& v)
    {
        v.propertyAttribute("value", m_defaults.value);
        v.propertyAttribute("userValue", m_defaults.userValue);
        v.propertyAttribute("basicColor", m_defaults.basicColor);
        v.propertyAttribute("opacity", m_defaults.opacity);
    }

private:
    Defaults m_defaults;
    T m_value;
    T m_userValue;
};

// The frame of an aspect ratio (width / height); the letterbox is only drawn with it. Ratios
// are finite and greater than 0.
class AspectOverlayData : public OverlayValuePartData<double> {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY dataChanged)
    Q_PROPERTY(double userValue READ userValue WRITE setUserValue NOTIFY dataChanged)
    Q_PROPERTY(int opacity READ opacity WRITE setOpacity NOTIFY dataChanged)

public:
    explicit AspectOverlayData(QObject* parent = nullptr);
};

// The shading outside the aspect frame; its value is the shading's opacity in percent.
class LetterboxOverlayData : public OverlayPartData {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY dataChanged)
    Q_PROPERTY(int userValue READ userValue WRITE setUserValue NOTIFY dataChanged)

public:
    explicit LetterboxOverlayData(QObject* parent = nullptr);

    // Percent, 0..100.
    int value() const { return drawingOpacity(); }
    void setValue(int percent) { setDrawingOpacity(percent); }
    int userValue() const { return m_userValue; }
    void setUserValue(int percent);

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("enabled", false);
        v.propertyAttribute("value", 50);
        v.propertyAttribute("userValue", 50);
        v.propertyAttribute("basicColor", QColor(Qt::black));
    }

private:
    int m_userValue = 50;
};

// The safe area: its width and height in percent of the picture (both members 0..100, or the
// whole write is ignored), drawn as a closed box or as corner marks only.
class SafeOverlayData : public OverlayValuePartData<QSize> {
    Q_OBJECT
    Q_PROPERTY(bool box READ box WRITE setBox NOTIFY dataChanged)
    Q_PROPERTY(QSize value READ value WRITE setValue NOTIFY dataChanged)
    Q_PROPERTY(QSize userValue READ userValue WRITE setUserValue NOTIFY dataChanged)
    Q_PROPERTY(int opacity READ opacity WRITE setOpacity NOTIFY dataChanged)

public:
    explicit SafeOverlayData(QObject* parent = nullptr);

    bool box() const { return m_box; }
    void setBox(bool box);

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("enabled", false);
        v.propertyAttribute("box", true);
        visitValues(v);
    }

private:
    bool m_box = true;
};

// A grid of columns (width) by rows (height), or the crosshair at the centre: the value is
// 2..16 columns by 2..10 rows, or the crosshair; the user's value is a grid, never the
// crosshair.
class GridOverlayData : public OverlayValuePartData<QSize> {
    Q_OBJECT
    Q_PROPERTY(bool grid READ grid NOTIFY dataChanged)
    Q_PROPERTY(QSize value READ value WRITE setValue NOTIFY dataChanged)
    Q_PROPERTY(QSize userValue READ userValue WRITE setUserValue NOTIFY dataChanged)
    Q_PROPERTY(int opacity READ opacity WRITE setOpacity NOTIFY dataChanged)

public:
    // The value that selects the crosshair instead of a grid.
    static constexpr QSize Crosshair{1, 1};

    explicit GridOverlayData(QObject* parent = nullptr);

    bool grid() const { return value() != Crosshair; }
};
