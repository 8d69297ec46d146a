#pragma once
// A std::vector of plain values (the record triggers a channel offers, a project's user audio
// labels ...) as a list model that QML shows and edits: one role "item" that carries the
// element as its registered meta-type, `count`, and get()/set() for one row. The list proxies
// over it (ProxyLists.h) hand the whole vector in and out as their `list`.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>

#include <utility>
#include <vector>

class BaseVectorModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    static constexpr int ItemRole = 292;

    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(QModelIndex()); }
    QHash<int, QByteArray> roleNames() const override { return {{ItemRole, QByteArrayLiteral("item")}}; }

public slots:
    // An invalid variant for a row outside the list.
    QVariant get(int index) const;
    // A row outside the list is left alone.
    void set(int index, const QVariant& value);

signals:
    void countChanged();
};

template <class T>
class VectorModel : public BaseVectorModel {
public:
    explicit VectorModel(std::vector<T> items = {}, QObject* parent = nullptr)
        : BaseVectorModel(parent), m_items(std::move(items))
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!holds(index, role))
            return {};
        return QVariant::fromValue(m_items[size_t(index.row())]);
    }
    // A value that does not convert to T stores the default T.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!holds(index, role))
            return false;
        beforeChange();
        m_items[size_t(index.row())] = value.value<T>();
        emit dataChanged(index, index);
        afterChange();
        return true;
    }

    std::vector<T> list() const { return m_items; }
    // An equal vector changes nothing; another one resets the model.
    void setList(const std::vector<T>& items)
    {
        if (items == m_items)
            return;
        const size_t before = m_items.size();
        beforeChange();
        beginResetModel();
        m_items = items;
        endResetModel();
        afterChange();
        if (m_items.size() != before)
            emit countChanged();
    }

protected:
    // Run around every change of the vector.
    virtual void beforeChange() {}
    virtual void afterChange() {}

private:
    bool holds(const QModelIndex& index, int role) const
    {
        return index.isValid() && index.model() == this && role == ItemRole && size_t(index.row()) < m_items.size();
    }

    std::vector<T> m_items;
};
