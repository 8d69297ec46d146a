#pragma once
// The list model that shows one settings choice list to QML: one row per offered code, with
// its display text (role "name") and whether it is the active choice (role "current"). It keeps
// no rows of its own: every call reads the owner's list, so the owner announces a rebuilt list
// through update() and a new active choice through onDataUpdated(). A click on a row applies
// that row's code through the owner's setter, which keeps its own guards.

#include <QAbstractListModel>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ChoiceListAccess {
    std::function<const std::vector<int32_t>&()> list;
    std::function<int32_t()> active;
    std::function<void(int32_t)> apply;
    std::function<std::string(int32_t)> text;
};

class ChoiceListModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int NameRole = Qt::UserRole;
    static constexpr int CurrentRole = Qt::UserRole + 1;

    ChoiceListModel(ChoiceListAccess access, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A row outside the list is ignored.
    Q_INVOKABLE void handleClickByIndex(int index);

    // Connects the owner's list signal to update() and its active-choice signal to onDataUpdated().
    template <class Owner>
    void follow(Owner* owner, void (Owner::*listChanged)(), void (Owner::*activeChanged)())
    {
        connect(owner, listChanged, this, &ChoiceListModel::update);
        connect(owner, activeChanged, this, &ChoiceListModel::onDataUpdated);
    }

public slots:
    void update();
    void onDataUpdated();

private:
    ChoiceListAccess m_access;
};

// The model of `owner`'s list of codes, whose active code is `owner->*active` and whose clicks
// go through `owner`'s setter `apply`; a child of `owner`.
template <class Owner>
ChoiceListModel* makeChoiceListModel(Owner* owner, const std::vector<int32_t>& list, int32_t Owner::*active,
                                     void (Owner::*apply)(int32_t), std::function<std::string(int32_t)> text)
{
    return new ChoiceListModel({[&list]() -> const std::vector<int32_t>& { return list; },
                                [owner, active] { return owner->*active; },
                                [owner, apply](int32_t code) { (owner->*apply)(code); }, std::move(text)},
                               owner);
}
