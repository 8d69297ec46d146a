#pragma once
// The takes of one clip-database folder, as the clip manager's grid and list show them: each
// take's facts as display texts made on every request from its codes, and the selection by
// take id (MultiSelectableModel). Rows keep the order the folder gave them; a proxy sorts.

#include "qtui/ui/models/RecordListModel.h"
#include "qtui/ui/models/TakeItem.h"

#include <QSet>
#include <QStringList>
#include <QString>

#include <string>
#include <vector>

class TakeFolder;

inline TYInt64 recordId(const TakeItem& item) { return item.info.id; }

class TakeModel : public RecordListModel<TakeItem> {
    Q_OBJECT

public:
    explicit TakeModel(QObject* parent = nullptr);

    // Reloads the rows from the folder, keeping the selection of the takes still there, and
    // notes the folder's "*_journal" entries for the "recover" role.
    void updateModel(const TakeFolder& folder);

    void getAllTakes(std::vector<TYDbTakeInfo>& takes) const;
    // In the order the operator selected them.
    bool getSelectedTakes(std::vector<TYDbTakeInfo>& takes) const;
    // The folder's "*_journal" names noted at the last reload, sorted.
    QStringList journalNames() const;
    // Appends the take unless a row has its id.
    void addTake(const TakeItem& item);
    void renameTake(TYInt64 id, const std::string& name);
    // The row the take had, -1 when none; its id leaves the selection without selectedChanged.
    int removeTake(TYInt64 id);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // The first selected take's name without folder, extension or surrounding blanks: the
    // rename dialog's starting text.
    QString currentText() const;

private:
    QSet<QString> m_journalNames;
};
