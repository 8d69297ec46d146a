#pragma once
// The twelve audio channels of the channel's remote deck, with the operator's choice of those an
// insert edit on the deck overwrites (QML: the remote controller's `audioChannelsModel`). A row
// is enabled when the deck has that channel and active when it is chosen. updateModel loads the
// deck's current choice; the remote controller's setInsertAudioStatus sends the choice back.
// Interface thread only.

#include <QAbstractListModel>

#include <array>

class RemoteController;

class RemoteAudioChannelsModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr size_t kRows = 12;
    static constexpr int IsEnabledRole = Qt::UserRole + 33;
    static constexpr int IsActiveRole = Qt::UserRole + 34;

    explicit RemoteAudioChannelsModel(RemoteController* controller);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The marks of every row, also of rows the deck does not have.
    std::array<bool, kRows> activeChannels() const { return m_active; }
    int enabledCount() const { return m_enabledCount; }

public slots:
    void updateModel();
    // Indexes outside the twelve rows are ignored.
    void handleClickByIndex(int index);
    void allOn();
    void allOff();

private:
    void setEnabledRows(bool on);

    RemoteController* m_controller;
    std::array<bool, kRows> m_active{};
    int m_enabledCount = 0;
};
