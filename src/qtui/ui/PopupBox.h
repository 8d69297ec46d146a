#pragma once
// One operator message box: its kind, its text and up to two buttons. QML shows it through
// the popup notifier and calls accept(), reject() or close() when the operator answers.

#include <QObject>
#include <QString>

#include <cstdint>

struct QmlModule;

class PopupBox : public QObject {
    Q_OBJECT
public:
    enum NotificationType : int32_t {
        TYPE_CONFIRM = 0, // questions, and plain information messages
        TYPE_ERROR = 1,
        TYPE_NOTICE = 2,
    };
    Q_ENUM(NotificationType)

    enum NotificationButton : int32_t {
        BTN_NONE = 0,
        BTN_OK = 1,
        BTN_CANCEL = 2,
        BTN_YES = 3,
        BTN_NO = 4,
        BTN_PROCEED = 5,
    };
    Q_ENUM(NotificationButton)

    // Whether a number from QML names one of the enumerators above.
    static bool isValidType(int type) { return type >= TYPE_CONFIRM && type <= TYPE_NOTICE; }
    static bool isValidButton(int button) { return button >= BTN_NONE && button <= BTN_PROCEED; }

    static void registerQmlType(const QmlModule& module);

private:
    Q_PROPERTY(NotificationType type READ type CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(NotificationButton acceptButton READ acceptButton CONSTANT)
    Q_PROPERTY(NotificationButton rejectButton READ rejectButton CONSTANT)

public:
    // Boxes are built without a parent: the notifier takes them over when they are posted.
    PopupBox(NotificationType type, const QString& message, NotificationButton acceptButton,
             NotificationButton rejectButton, QObject* parent = nullptr);

    NotificationType type() const { return m_type; }
    const QString& message() const { return m_message; }
    NotificationButton acceptButton() const { return m_acceptButton; }
    NotificationButton rejectButton() const { return m_rejectButton; }

public slots:
    // The left button: logs the answer, emits accepted() and then closed().
    void accept();
    // The right button: logs the answer, emits rejected() and then closed().
    void reject();
    // A tap on a box without buttons, or code that withdraws the box: closed() only.
    void close();

signals:
    void accepted();
    void rejected();
    void closed();

private:
    const NotificationType m_type;
    const QString m_message;
    const NotificationButton m_acceptButton;
    const NotificationButton m_rejectButton;
};
