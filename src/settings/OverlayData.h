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

// The frame of an aspect ratio (width / height); the letterbox is only drawn with it.
class AspectOverlayData : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY dataChanged)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY dataChanged)
    Q_PROPERTY(double userValue READ userValue WRITE setUserValue NOTIFY dataChanged)
    Q_PROPERTY(QColor color READ color NOTIFY dataChanged)
    Q_PROPERTY(QColor basicColor READ basicColor WRITE setBasicColor NOTIFY dataChanged)
    Q_PROPERTY(int opacity READ opacity WRITE setOpacity NOTIFY dataChanged)

public:
    explicit AspectOverlayData(QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Ratios are finite and greater than 0.
    double value() const { return m_value; }
    void setValue(double ratio);
    double userValue() const { return m_userValue; }
    void setUserValue(double ratio);
    QColor color() const;
    QColor basicColor() const { return m_basicColor; }
    void setBasicColor(const QColor& color);
    // Percent, 0..100.
    int opacity() const { return m_opacity; }
    void setOpacity(int percent);

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("enabled", false);
        v.propertyAttribute("value", 16.0 / 9.0);
        v.propertyAttribute("userValue", 2.0);
        v.propertyAttribute("basicColor", QColor(Qt::white));
        v.propertyAttribute("opacity", 50);
    }

signals:
    void dataChanged();

private:
    bool m_enabled = false;
    double m_value = 16.0 / 9.0;
    double m_userValue = 2.0;
    QColor m_basicColor{Qt::white};
    int m_opacity = 50;
};

// The shading outside the aspect frame; its value is the shading's opacity in percent.
class LetterboxOverlayData : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY dataChanged)
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY dataChanged)
    Q_PROPERTY(int userValue READ userValue WRITE setUserValue NOTIFY dataChanged)
    Q_PROPERTY(QColor color READ color NOTIFY dataChanged)
    Q_PROPERTY(QColor basicColor READ basicColor WRITE setBasicColor NOTIFY dataChanged)

public:
    explicit LetterboxOverlayData(QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Percent, 0..100.
    int value() const { return m_value; }
    void setValue(int percent);
    int userValue() const { return m_userValue; }
    void setUserValue(int percent);
    QColor color() const;
    QColor basicColor() const { return m_basicColor; }
    void setBasicColor(const QColor& color);

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("enabled", false);
        v.propertyAttribute("value", 50);
        v.propertyAttribute("userValue", 50);
        v.propertyAttribute("basicColor", QColor(Qt::black));
    }

signals:
    void dataChanged();

private:
    bool m_enabled = false;
    int m_value = 50;
    int m_userValue = 50;
    QColor m_basicColor{Qt::black};
};

// The safe area: its width and height in percent of the picture, drawn as a closed box or as
// corner marks only.
class SafeOverlayData : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY dataChanged)
    Q_PROPERTY(bool box READ box WRITE setBox NOTIFY dataChanged)
    Q_PROPERTY(QSize value READ value WRITE setValue NOTIFY dataChanged)
    Q_PROPERTY(QSize userValue READ userValue WRITE setUserValue NOTIFY dataChanged)
    Q_PROPERTY(QColor color READ color NOTIFY dataChanged)
    Q_PROPERTY(QColor basicColor READ basicColor WRITE setBasicColor NOTIFY dataChanged)
    Q_PROPERTY(int opacity READ opacity WRITE setOpacity NOTIFY dataChanged)

public:
    explicit SafeOverlayData(QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool box() const { return m_box; }
    void setBox(bool box);
    // Both members 0..100, or the whole write is ignored.
    QSize value() const { return m_value; }
    void setValue(const QSize& percent);
    QSize userValue() const { return m_userValue; }
    void setUserValue(const QSize& percent);
    QColor color() const;
    QColor basicColor() const { return m_basicColor; }
    void setBasicColor(const QColor& color);
    int opacity() const { return m_opacity; }
    void setOpacity(int percent);

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("enabled", false);
        v.propertyAttribute("box", true);
        v.propertyAttribute("value", QSize(90, 90));
        v.propertyAttribute("userValue", QSize(80, 80));
        v.propertyAttribute("basicColor", QColor(Qt::white));
        v.propertyAttribute("opacity", 50);
    }

signals:
    void dataChanged();

private:
    bool m_enabled = false;
    bool m_box = true;
    QSize m_value{90, 90};
    QSize m_userValue{80, 80};
    QColor m_basicColor{Qt::white};
    int m_opacity = 50;
};

// A grid of columns (width) by rows (height), or the crosshair at the centre.
class GridOverlayData : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY dataChanged)
    Q_PROPERTY(bool grid READ grid NOTIFY dataChanged)
    Q_PROPERTY(QSize value READ value WRITE setValue NOTIFY dataChanged)
    Q_PROPERTY(QSize userValue READ userValue WRITE setUserValue NOTIFY dataChanged)
    Q_PROPERTY(QColor color READ color NOTIFY dataChanged)
    Q_PROPERTY(QColor basicColor READ basicColor WRITE setBasicColor NOTIFY dataChanged)
    Q_PROPERTY(int opacity READ opacity WRITE setOpacity NOTIFY dataChanged)

public:
    // The value that selects the crosshair instead of a grid.
    static constexpr QSize Crosshair{1, 1};

    explicit GridOverlayData(QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool grid() const { return m_value != Crosshair; }
    // 2..16 columns by 2..10 rows, or the crosshair.
    QSize value() const { return m_value; }
    void setValue(const QSize& divisions);
    // 2..16 columns by 2..10 rows; the crosshair is no user grid.
    QSize userValue() const { return m_userValue; }
    void setUserValue(const QSize& divisions);
    QColor color() const;
    QColor basicColor() const { return m_basicColor; }
    void setBasicColor(const QColor& color);
    int opacity() const { return m_opacity; }
    void setOpacity(int percent);

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("enabled", false);
        v.propertyAttribute("value", QSize(2, 2));
        v.propertyAttribute("userValue", QSize(5, 5));
        v.propertyAttribute("basicColor", QColor(Qt::white));
        v.propertyAttribute("opacity", 30);
    }

signals:
    void dataChanged();

private:
    bool m_enabled = false;
    QSize m_value{2, 2};
    QSize m_userValue{5, 5};
    QColor m_basicColor{Qt::white};
    int m_opacity = 30;
};
