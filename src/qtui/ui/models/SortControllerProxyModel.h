#pragma once
// The sorting proxy that QML views see over a list model: it sorts by one role at a time
// (names ignoring case) and only when told, and passes clicks, double-clicks and questions
// about the selection on to the source by slot name, turning its own rows into the source's
// and back. GUI thread only.

#include <QSortFilterProxyModel>
#include <QString>

class SortControllerProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int numSelected READ numSelected NOTIFY selectedChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)

public:
    explicit SortControllerProxyModel(QObject* parent = nullptr);

    // The source's answers; 0 and -1 when it has no such slot, -1 too for a row not shown.
    int numSelected() const;
    int currentIndex() const;

    void sortByRole(int role, Qt::SortOrder order);

public slots:
    void handleClickByIndex(int idx);
    void handleDoubleClickByIndex(int idx);
    QString currentText() const;

signals:
    void sortingChanged();
    void selectedChanged();
    void currentIndexChanged();

private slots:
    void onSourceModelChanged();

private:
    int sourceRow(int idx) const;
};
