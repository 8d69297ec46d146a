#pragma once
// The lists of the conversion page: one row per card mode of a list, with its two caption lines
// ("name", "subname") and its code ("element"). The current value of a list is shared by every
// model of that list in the process (CardConversionPrefs.h); only the model it was changed
// through announces a change.

#include "utils/CardConversionPrefs.h"

#include <QAbstractListModel>

struct QmlModule;

class BaseConversionModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int currentElement READ currentElement WRITE setCurrentElement NOTIFY currentElementChanged)

public:
    enum Role { NameRole = 0, SubnameRole = 1, ElementRole = 2 };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // An invalid value for a row outside the list or another role.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int currentElement() const;
    // Nothing when `element` is the current value; otherwise it is stored and announced. Any
    // value is taken, also one in no row.
    void setCurrentElement(int element);
    // The code of the first row.
    int defaultElement() const;

    static void registerQmlTypes(const QmlModule& module);

public slots:
    // Another list chose `element`: unless that is its "none", this list goes back to its
    // first row, as the card can run only one of the two output conversions.
    void safeClear(int element);

signals:
    void currentElementChanged(int element);

protected:
    BaseConversionModel(ConversionList list, QObject* parent);

private:
    const ConversionList m_list;
};

class InputConversionModel : public BaseConversionModel {
    Q_OBJECT

public:
    explicit InputConversionModel(QObject* parent) : BaseConversionModel(ConversionList::Input, parent) {}
};

class OutputConversionModel : public BaseConversionModel {
    Q_OBJECT

public:
    explicit OutputConversionModel(QObject* parent) : BaseConversionModel(ConversionList::Output, parent) {}
};

class SimulOutputConversionModel : public BaseConversionModel {
    Q_OBJECT

public:
    explicit SimulOutputConversionModel(QObject* parent) : BaseConversionModel(ConversionList::SimulOutput, parent) {}
};

class Hdmi3DOutputPackingModel : public BaseConversionModel {
    Q_OBJECT

public:
    explicit Hdmi3DOutputPackingModel(QObject* parent) : BaseConversionModel(ConversionList::Hdmi3DPacking, parent)
    {
    }
};
