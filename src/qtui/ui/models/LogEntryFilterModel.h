#pragma once
// The rows of a log model whose entry type the page chose to show.

#include <QSortFilterProxyModel>

struct QmlModule;

class LogEntryFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(bool showErrors READ showErrors WRITE setShowErrors NOTIFY showErrorsChanged)
    Q_PROPERTY(bool showWarnings READ showWarnings WRITE setShowWarnings NOTIFY showWarningsChanged)
    Q_PROPERTY(bool showInfoMessages READ showInfoMessages WRITE setShowInfoMessages NOTIFY showInfoMessagesChanged)

public:
    explicit LogEntryFilterModel(QObject* parent = nullptr);

    bool showErrors() const { return m_showErrors; }
    void setShowErrors(bool show);
    bool showWarnings() const { return m_showWarnings; }
    void setShowWarnings(bool show);
    bool showInfoMessages() const { return m_showInfoMessages; }
    void setShowInfoMessages(bool show);

    static void registerQmlType(const QmlModule& module);

signals:
    void showErrorsChanged();
    void showWarningsChanged();
    void showInfoMessagesChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    // Stores a switch and filters again when it changed; false when it did not.
    bool change(bool& stored, bool show);

    // The page binds all three as it creates the filter; until then every type shows.
    bool m_showErrors = true;
    bool m_showWarnings = true;
    bool m_showInfoMessages = true;
};
