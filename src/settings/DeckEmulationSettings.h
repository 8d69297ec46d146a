#pragma once
// The deck model a project's channels answer as when an edit controller drives them over the
// 9-pin or AMP protocols: a list model of the models that suit the input's video standard and
// frame rate, and the current one. Deck control reports the current model's 16-bit device
// type to controllers, high byte first (0x20A1 gives 0x20, 0xA1).
//
// The rows follow the input: each change of its resolution or frame rate rebuilds them and
// makes the first one current again (the matching SRW model when there is one, else BVW_75).
// Only the legacy XML project keeps the choice, by the model's name; the JSON project holds
// none, so a project read from JSON starts at the first model offered for its input.

#include <QAbstractListModel>
#include <QString>

#include <vector>

class InputSettings;

class DeckEmulationSettings : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY currentChanged)
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentChanged)

public:
    enum Role { ValueRole = Qt::UserRole + 1, NameRole };

    // The input must outlive the object.
    explicit DeckEmulationSettings(InputSettings* input, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // "value": the device-type code; "name": the model's name; nothing for other rows and roles.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int current() const { return m_current; }
    // A code that is not offered for the input is ignored.
    void setCurrent(int code);
    QString currentName() const { return deckEmulationName(m_current); }
    const std::vector<int>& codes() const { return m_codes; }

public slots:
    // Empty for a code no model has.
    QString deckEmulationName(int emulation) const;
    // Names compare exactly; any other text gives SRW_5500_30FR's code.
    int deckEmulation(const QString& name) const;
    // Offers the models that suit the input now and makes the first one current.
    void initDeckEmulations();

signals:
    void currentChanged();

private:
    InputSettings* m_input;
    std::vector<int> m_codes;
    int m_current = 0;
};
