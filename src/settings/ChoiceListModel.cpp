/*
 * Turns a row into its code anew on every call, checking the row against the owner's list as it
 * stands then, so a row that a rebuilt list no longer has gives empty text, no mark and no click.
 */
#include "settings/ChoiceListModel.h"

ChoiceListModel::ChoiceListModel(ChoiceListAccess access, QObject* parent)
    : BaseSettingsModel(parent), m_access(std::move(access))
{
}

int ChoiceListModel::count() const
{
    return int(m_access.list().size());
}

QString ChoiceListModel::text(int row) const
{
    const std::vector<int32_t>& codes = m_access.list();
    if (row < 0 || size_t(row) >= codes.size())
        return {};
    return QString::fromStdString(m_access.text(codes[size_t(row)]));
}

bool ChoiceListModel::isCurrent(int row) const
{
    const std::vector<int32_t>& codes = m_access.list();
    // Compares codes, not rows: a code listed twice marks both rows, and an active code that isn't
    // listed marks none.
    return row >= 0 && size_t(row) < codes.size() && codes[size_t(row)] == m_access.active();
}

void ChoiceListModel::handleClickByIndex(int index)
{
    const std::vector<int32_t>& codes = m_access.list();
    if (index < 0 || size_t(index) >= codes.size())
        return;
    m_access.apply(codes[size_t(index)]);
}
