#pragma once
// The list model behind every list in which QML offers the values of one setting to choose
// from: one row per selectable value, with its display text (role "name") and whether it is the
// current value (role "current"). A subclass supplies the rows; this class supplies the model
// plumbing and the two refresh slots the owning settings object drives: update() when the set
// of values changed, onDataUpdated() when the current value changed.

#include <QAbstractListModel>

class BaseSettingsModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The ids every list model of the interface shares for these two roles.
    static constexpr int NameRole = Qt::UserRole + 1;
    static constexpr int CurrentRole = Qt::UserRole + 25;

    using QAbstractListModel::QAbstractListModel;

    // The parent index is not looked at.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // An invalid value for a row outside the list or another role.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Makes the value of that row the current one.
    Q_INVOKABLE virtual void handleClickByIndex(int index) = 0;
    virtual int count() const = 0;
    virtual QString text(int row) const = 0;
    virtual bool isCurrent(int row) const = 0;

    // Connects the owner's signal for a changed set of values to update() and its signal for a
    // changed current value to onDataUpdated().
    template <class Owner>
    void follow(Owner* owner, void (Owner::*valuesChanged)(), void (Owner::*currentChanged)())
    {
        connect(owner, valuesChanged, this, &BaseSettingsModel::update);
        connect(owner, currentChanged, this, &BaseSettingsModel::onDataUpdated);
    }

public slots:
    // A model reset: the rows are read again.
    void update();
    // The "current" role of every row changed. An empty list announces nothing, as no row
    // range can name none.
    void onDataUpdated();
};
