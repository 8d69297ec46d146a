/*
 * Fixes the list in the constructor by asking the engine about each candidate code; the Qt model
 * functions afterwards only read that vector. Names are not stored with the codes but looked up at
 * each request through getName, which QML can also call directly.
 */
#include "qtui/ui/preferences/AnalogAudioModel.h"

#include "qtui/ui/QmlModule.h"
#include "utils/AnalogAudio.h"
#include "utils/MediaCodeTexts.h"

namespace {

constexpr int32_t kKnownDevices[] = {0x8000, 0x8001, 0x8002};

} // namespace

AnalogAudioModel::AnalogAudioModel(const std::shared_ptr<AnalogAudioEngine>& engine, QObject* parent)
    : QAbstractListModel(parent)
{
    for (int32_t device : kKnownDevices) {
        if (engine && engine->isDevicePresent(device))
            m_devices.push_back(device);
    }
}

int AnalogAudioModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant AnalogAudioModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    // The row was checked against count() above, so the cast to size_t cannot turn a negative row
    // into a huge index.
    const int32_t device = m_devices[size_t(index.row())];
    switch (role) {
    case IdRole:
        return int(device);
    case NameRole:
        return getName(device);
    default:
        return {};
    }
}

QHash<int, QByteArray> AnalogAudioModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{NameRole, "name"}, {IdRole, "id"}};
    return names;
}

QString AnalogAudioModel::getName(int id) const { return QString::fromStdString(audioDeviceTypeToString(id)); }

void AnalogAudioModel::registerQmlType(const QmlModule& module)
{
    module.uncreatable<AnalogAudioModel>("AnalogAudioModel");
}
