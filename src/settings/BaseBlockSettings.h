#pragma once
// One block of a channel's character output: a box drawn over the output picture. Its
// position is a fraction of the picture (x of the width, y of the height); its size is in
// picture pixels and grows to what the output reports it drew (setMinSize). The opacity is
// not stored: it is the back colour's alpha seen as a percentage, and writing it sets the
// alpha of both colours. Every property announces itself with baseSettingsChanged, emitted
// only when a stored value changes.
//
// JSON form {"x", "y", "width", "height", "fontSize", "textColor", "backColor" ("#aarrggbb"),
// "opacity"}, each read through its setter; an absent key gives the construction value,
// "opacity" is applied after both colours. The legacy XML form holds one child element per
// value, the colours as "#rrggbb"; a missing or unreadable child gives the construction value.
// The block classes add their own switches after these.

#include "settings/JsonAttributes.h"

#include <pugixml.hpp>

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>

class BaseBlockSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(double x READ x WRITE setX NOTIFY baseSettingsChanged)
    Q_PROPERTY(double y READ y WRITE setY NOTIFY baseSettingsChanged)
    Q_PROPERTY(int width READ width WRITE setWidth NOTIFY baseSettingsChanged)
    Q_PROPERTY(int height READ height WRITE setHeight NOTIFY baseSettingsChanged)
    Q_PROPERTY(uint fontSize READ fontSize WRITE setFontSize NOTIFY baseSettingsChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY baseSettingsChanged)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor NOTIFY baseSettingsChanged)
    Q_PROPERTY(uint opacity READ opacity WRITE setOpacity NOTIFY baseSettingsChanged)

public:
    static constexpr uint MinFontSize = 8;
    static constexpr uint MaxFontSize = 72;

    // A block made from QML: position (0, 0), font size 0.
    explicit BaseBlockSettings(QObject* parent = nullptr);
    // The font size is taken as given (not clamped); size 0 by 0, opaque white on opaque black.
    BaseBlockSettings(QPointF position, uint fontSize, QObject* parent = nullptr);

    ~BaseBlockSettings() override = default;

    // Fixed at construction; what an absent JSON key or XML element falls back to.
    QPointF defaultPosition() const { return m_defaultPosition; }
    uint defaultFontSize() const { return m_defaultFontSize; }

    // The family every block's text is rendered in.
    QString fontFamily() const { return QStringLiteral("Inconsolata"); }

    double x() const { return m_x; }
    double y() const { return m_y; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    uint fontSize() const { return m_fontSize; }
    const QColor& textColor() const { return m_textColor; }
    const QColor& backColor() const { return m_backColor; }
    // The back colour's alpha times 100/255, rounded up: alpha 128 reads 51, 127 reads 50.
    uint opacity() const;

    // A value that is not a number is ignored.
    void setX(double x);
    void setY(double y);
    void setWidth(int width);
    void setHeight(int height);
    // Clamped to 8..72 first, compared as unsigned: a negative size from QML becomes 72.
    void setFontSize(uint size);
    void setTextColor(const QColor& color);
    void setBackColor(const QColor& color);
    // Nothing happens when `percent` equals opacity(). Otherwise it is taken as signed and
    // clamped to 0..100, and percent x 2.55 (truncated) becomes the alpha of both colours,
    // announced once even when the alpha stays as it was.
    void setOpacity(uint percent);

    // Every value of `other` through its setter, each announced on change; the defaults stay.
    void assignFrom(const BaseBlockSettings& other);

    template <class V>
    void visitAttributes(V& v)
    {
        v.accessorAttribute("x", [this] { return m_x; }, [this](double x) { setX(x); }, m_defaultPosition.x());
        v.accessorAttribute("y", [this] { return m_y; }, [this](double y) { setY(y); }, m_defaultPosition.y());
        v.accessorAttribute("width", [this] { return m_width; }, [this](int width) { setWidth(width); }, 0);
        v.accessorAttribute("height", [this] { return m_height; }, [this](int height) { setHeight(height); }, 0);
        v.accessorAttribute(
            "fontSize", [this] { return uint32_t(m_fontSize); }, [this](uint32_t size) { setFontSize(size); },
            uint32_t(m_defaultFontSize));
        v.accessorAttribute(
            "textColor", [this] { return m_textColor; }, [this](const QColor& c) { setTextColor(c); },
            QColor(Qt::white));
        v.accessorAttribute(
            "backColor", [this] { return m_backColor; }, [this](const QColor& c) { setBackColor(c); },
            QColor(Qt::black));
        v.accessorAttribute(
            "opacity", [this] { return int32_t(opacity()); }, [this](int32_t p) { setOpacity(uint(p)); }, 100);
    }

    // The base children of the block's legacy XML element; the block classes add their own.
    virtual void readXml(pugi::xml_node element);
    virtual void writeXml(pugi::xml_node element) const;

public slots:
    // The colour chooser starts from the current colour; a picked colour comes back opaque,
    // a cancelled choice changes nothing.
    void chooseTextColor();
    void chooseBackColor();
    // Raises width to w, then height to h, where they are smaller; one signal per raised value.
    // The block never shrinks this way.
    void setMinSize(int w, int h);

signals:
    void baseSettingsChanged();

private:
    template <class T>
    void store(T& field, const T& value);

    QPointF m_defaultPosition;
    uint m_defaultFontSize;
    double m_x;
    double m_y;
    int m_width = 0;
    int m_height = 0;
    uint m_fontSize;
    QColor m_textColor{QStringLiteral("#FFF")};
    QColor m_backColor{QStringLiteral("#000")};
};
