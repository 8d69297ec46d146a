#pragma once
// What a QML page creates to ask the operator: it posts a box to a popup notifier and relays
// the answer as its own signals, so the page never handles the box itself.

#include <QObject>
#include <QString>

class PopupNotifier;

struct QmlModule;

class QmlPopupNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(PopupNotifier* popupNotifier READ popupNotifier WRITE setPopupNotifier NOTIFY popupNotifierChanged)
    // A page that asks several questions in a row keeps its step here; this object never reads it.
    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged)

public:
    explicit QmlPopupNotifier(QObject* parent = nullptr);

    PopupNotifier* popupNotifier() const { return m_popupNotifier; }
    void setPopupNotifier(PopupNotifier* notifier);
    int level() const { return m_level; }
    void setLevel(int level);

    static void registerQmlType(const QmlModule& module);

public slots:
    // `type` and the buttons are PopupBox's enumerators; with `reverse` a press of the left
    // button emits rejected() and of the right one accepted().
    void showMessage(const QString& message, int type, int leftButton = 0, int rightButton = 0, bool reverse = false);
    void showErrorMessage(const QString& message);
    void showInfoMessage(const QString& message);
    // A yes/no question; `reverse` puts "no" on the left while "yes" still accepts.
    void showConfirmMessage(const QString& message, bool reverse = false);

signals:
    void accepted();
    void rejected();
    void closed();
    void popupNotifierChanged();
    void levelChanged();

private:
    // Posts a box and relays its closed(), and also its answer when `relayAnswer` is set.
    void post(int type, const QString& message, int acceptButton, int rejectButton, bool relayAnswer, bool reverse);

    PopupNotifier* m_popupNotifier = nullptr;
    int m_level = 0;
};
