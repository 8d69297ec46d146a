#pragma once
// A text element burnt into the recorded pictures: its text in a font size, in a text colour,
// on a block whose colour's alpha is the element's opacity. Choosing a new colour makes the
// block opaque again (opacity 100) before the colour is taken; each opacity change is also
// announced as a change of both colours, whose alpha it alters.
//
// JSON form {"enabled", "position", "safe", "size", "textColor", "blockColor", "opacity",
// "text"}, read in that order, so a saved opacity wins over the reset a colour causes on the
// way. Absent keys read as off, top-left, black, opacity 0 and an empty text; an absent size
// or safe area is refused by its setter and stays.

#include "settings/BurnSettings.h"

#include <pugixml.hpp>

#include <QColor>
#include <QString>

class TextBurnSettings : public BurnSettings {
    Q_OBJECT
    Q_PROPERTY(int size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(QColor blockColor READ blockColor WRITE setBlockColor NOTIFY blockColorChanged)
    Q_PROPERTY(int opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    static constexpr int MinSize = 12;
    static constexpr int MaxSize = 72;

    // The form QML's type registration needs: an element without labels.
    explicit TextBurnSettings(QObject* parent = nullptr) : TextBurnSettings(QString(), QString(), parent) {}
    // The text starts as the element's name, so a fresh element previews its own label.
    TextBurnSettings(const QString& name, const QString& shortName, QObject* parent);

    int size() const { return m_size; }
    // Only 12 to 72 are taken; any other value is ignored without a signal.
    void setSize(int size);
    const QColor& textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    const QColor& blockColor() const { return m_blockColor; }
    void setBlockColor(const QColor& color);
    int opacity() const { return m_opacity; }
    // Any percent is stored; the block's alpha becomes percent x 2.55 (single precision,
    // truncated), limited to 0..255.
    void setOpacity(int percent);
    const QString& text() const { return m_text; }
    void setText(const QString& text);

    // Every value but the labels, through the setters.
    void copyFrom(const TextBurnSettings& other);

    template <class V>
    void visitAttributes(V& v)
    {
        visitElementAttributes(v);
        v.accessorAttribute(
            "size", [this] { return m_size; }, [this](int32_t size) { setSize(size); }, 0);
        v.accessorAttribute(
            "textColor", [this] { return m_textColor; }, [this](const QColor& c) { setTextColor(c); },
            QColor(Qt::black));
        v.accessorAttribute(
            "blockColor", [this] { return m_blockColor; }, [this](const QColor& c) { setBlockColor(c); },
            QColor(Qt::black));
        v.accessorAttribute(
            "opacity", [this] { return m_opacity; }, [this](int32_t percent) { setOpacity(percent); }, 0);
        v.accessorAttribute(
            "text", [this] { return m_text; }, [this](const QString& text) { setText(text); }, QString());
    }

    // The element's node in the legacy XML form; a null node changes nothing, a missing child
    // reads as an empty text (off, 0, an invalid colour, no text).
    void readXml(pugi::xml_node element);
    void writeXml(pugi::xml_node element) const;

public slots:
    // The colour chooser, starting from the current colour; a chosen colour goes through the
    // setter, a cancelled chooser changes nothing.
    void chooseBackgrountColor();
    void chooseTextColor();

signals:
    void sizeChanged();
    void textColorChanged();
    void blockColorChanged();
    void opacityChanged();
    void textChanged();

private:
    void setColor(QColor& field, const QColor& color, void (TextBurnSettings::*changed)());

    int m_size = 24;
    QColor m_textColor{QStringLiteral("white")};
    QColor m_blockColor{QStringLiteral("black")};
    int m_opacity = 100;
    QString m_text;
};
