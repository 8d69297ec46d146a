#pragma once
// The column of status lamps of the channel's remote deck (QML: the remote controller's
// `statusModel`): one row per lamp with its label ("name") and whether it is lit ("statusOn").
// The lit state is not kept here: every read asks the controller, which reads the deck-control
// master's mirror of the deck; updateModel tells the views to read again. With no master every
// lamp is dark but "Stop". Interface thread only.

#include <QAbstractListModel>
#include <QString>

#include <functional>
#include <vector>

class RemoteController;

class DeckStatusModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int NameRole = Qt::UserRole + 1;
    static constexpr int StatusOnRole = Qt::UserRole + 19;

    explicit DeckStatusModel(RemoteController* controller);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    void updateModel();

private:
    struct Lamp {
        QString name;
        std::function<bool()> lit;
    };
    std::vector<Lamp> m_lamps;
};
