/*
 * Keeps the operator's channel marks apart from the deck's own selection. updateModel overwrites
 * the marks with what the controller reports, clicks and the all-on and all-off calls then change
 * them locally, and nothing here sends them to the deck. Each change is wrapped in the layout
 * signals so that views read again.
 */
#include "qtui/ui/remote/RemoteAudioChannelsModel.h"

#include "qtui/ui/remote/RemoteController.h"

#include <algorithm>

RemoteAudioChannelsModel::RemoteAudioChannelsModel(RemoteController* controller)
    : QAbstractListModel(controller)
    , m_controller(controller)
{
}

int RemoteAudioChannelsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(kRows); }

QVariant RemoteAudioChannelsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= kRows)
        return {};
    const bool enabled = index.row() < m_enabledCount;
    if (role == IsEnabledRole)
        return enabled;
    // A mark on a row the deck lacks can exist, but is shown as inactive.
    if (role == IsActiveRole)
        return enabled && m_active[size_t(index.row())];
    return {};
}

QHash<int, QByteArray> RemoteAudioChannelsModel::roleNames() const
{
    static const QHash<int, QByteArray> roles{{IsEnabledRole, "isEnabled"}, {IsActiveRole, "isActive"}};
    return roles;
}

void RemoteAudioChannelsModel::updateModel()
{
    emit layoutAboutToBeChanged();
    m_enabledCount = std::clamp(m_controller->numAudioChannels(), 0, int(kRows));
    const std::set<uint8_t> armed = m_controller->insertAudioChannels();
    // Marks beyond the deck's channels are cleared: with 4 channels and {0, 5} armed, only row 0
    // ends up active.
    for (size_t i = 0; i < kRows; ++i)
        m_active[i] = int(i) < m_enabledCount && armed.count(uint8_t(i)) != 0;
    emit layoutChanged();
}

void RemoteAudioChannelsModel::handleClickByIndex(int index)
{
    if (index < 0 || size_t(index) >= kRows)
        return;
    emit layoutAboutToBeChanged();
    m_active[size_t(index)] = !m_active[size_t(index)];
    emit layoutChanged();
}

void RemoteAudioChannelsModel::setEnabledRows(bool on)
{
    emit layoutAboutToBeChanged();
    // Only the first m_enabledCount marks are touched; those beyond keep their value.
    std::fill_n(m_active.begin(), m_enabledCount, on);
    emit layoutChanged();
}

void RemoteAudioChannelsModel::allOn() { setEnabledRows(true); }

void RemoteAudioChannelsModel::allOff() { setEnabledRows(false); }
