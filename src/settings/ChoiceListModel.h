#pragma once
// The list of one settings object's choice of codes: one row per offered code. It keeps no rows
// of its own: every call reads the owner's list, so the owner announces a rebuilt list through
// update() and a new active choice through onDataUpdated(). A click on a row applies that row's
// code through the owner's setter, which keeps its own guards.

#include "settings/BaseSettingsModel.h"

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

class ChoiceListModel : public BaseSettingsModel {
    Q_OBJECT

public:
    ChoiceListModel(ChoiceListAccess access, QObject* parent);

    // A row outside the list is ignored.
    void handleClickByIndex(int index) override;
    int count() const override;
    QString text(int row) const override;
    bool isCurrent(int row) const override;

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
