#pragma once
// The analog audio devices a channel may take its audio from: those of the known devices
// (codes 0x8000 "Scarlett 2i2", 0x8001 "Realtek", 0x8002 "DMM", in that order) that the audio
// engine has open when the model is made; the list never changes afterwards. Roles "id" (the
// code) and "name" (its display name). Without an engine the list is empty.

#include <QAbstractListModel>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class AnalogAudioEngine;

struct QmlModule;

class AnalogAudioModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool empty READ empty CONSTANT)
    Q_PROPERTY(int count READ count CONSTANT)

public:
    enum Role { NameRole = Qt::UserRole + 1, IdRole };

    AnalogAudioModel(const std::shared_ptr<AnalogAudioEngine>& engine, QObject* parent = nullptr);

    bool empty() const { return m_devices.empty(); }
    int count() const { return int(m_devices.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The display name of any code, listed or not; empty for a code of no known device.
    Q_INVOKABLE QString getName(int id) const;

    static void registerQmlType(const QmlModule& module);

private:
    std::vector<int32_t> m_devices;
};
