#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/QmlPopupNotifier.h"

#include "../support/LogCapture.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>

#include <thread>

namespace {

class PopupNotifierTest : public ::testing::Test {
protected:
    QGuiApplication& app = guiApp();

    QString shownMessage() const { return notifier.popup() ? notifier.popup()->message() : QString(); }

    PopupNotifier notifier;
    QSignalSpy changes{&notifier, &PopupNotifier::popupChanged};
};

// The signals of a QmlPopupNotifier in the order they came, as "accepted closed".
class SignalOrder {
public:
    explicit SignalOrder(QmlPopupNotifier& asker)
    {
        QObject::connect(&asker, &QmlPopupNotifier::accepted, [this] { m_seen << "accepted"; });
        QObject::connect(&asker, &QmlPopupNotifier::rejected, [this] { m_seen << "rejected"; });
        QObject::connect(&asker, &QmlPopupNotifier::closed, [this] { m_seen << "closed"; });
    }
    QString text() const { return m_seen.join(' '); }

private:
    QStringList m_seen;
};

} // namespace

TEST_F(PopupNotifierTest, TheNewestMessageShowsAndClosingItShowsThePreviousOne)
{
    notifier.showErrorMessage("first");
    notifier.showNoticeMessage("second");
    EXPECT_EQ(shownMessage(), "second");
    EXPECT_EQ(notifier.popup()->type(), PopupBox::TYPE_NOTICE);

    QPointer<PopupBox> second = notifier.popup();
    second->close();
    EXPECT_EQ(shownMessage(), "first");
    EXPECT_EQ(notifier.popup()->type(), PopupBox::TYPE_ERROR);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());

    notifier.popup()->close();
    EXPECT_EQ(notifier.popup(), nullptr);
    EXPECT_EQ(changes.count(), 4);
}

TEST_F(PopupNotifierTest, ABoxClosedBelowTheTopLeavesItsPlaceAndTheTopStays)
{
    notifier.showInfoMessage("bottom");
    notifier.showInfoMessage("middle");
    QPointer<PopupBox> middle = notifier.popup();
    notifier.showInfoMessage("top");

    middle->close();
    EXPECT_EQ(shownMessage(), "top");
    EXPECT_EQ(changes.count(), 4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(middle.isNull());

    notifier.popup()->close();
    EXPECT_EQ(shownMessage(), "bottom");
}

TEST_F(PopupNotifierTest, EveryReceiverOfAnAnsweredBoxHearsItCloseBeforeTheBoxGoes)
{
    auto* box = new PopupBox(PopupBox::TYPE_CONFIRM, "delete?", PopupBox::BTN_PROCEED, PopupBox::BTN_CANCEL);
    int accepted = 0;
    QObject::connect(box, &PopupBox::accepted, [&] { ++accepted; });
    notifier.addPopup(box);
    // Connected after the notifier's own removal: it must still run, and still find the box.
    QString closedMessage;
    QObject::connect(box, &PopupBox::closed, [&] { closedMessage = box->message(); });
    QPointer<PopupBox> watched = box;

    LogCapture log;
    box->accept();
    EXPECT_NE(log.text().find("Popup message accepted"), std::string::npos);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(closedMessage, "delete?");
    EXPECT_EQ(notifier.popup(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(PopupNotifierTest, ANullOrAlreadyWaitingBoxIsIgnored)
{
    LogCapture log;
    notifier.addPopup(nullptr);
    auto* box = new PopupBox(PopupBox::TYPE_NOTICE, "once", PopupBox::BTN_OK, PopupBox::BTN_NONE);
    notifier.addPopup(box);
    notifier.addPopup(box);
    const std::string text = log.text();
    EXPECT_EQ(changes.count(), 1);
    const size_t first = text.find("Popup message: once");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("Popup message: once", first + 1), std::string::npos);

    // Closing it once takes it away once, however often it was posted.
    box->close();
    EXPECT_EQ(notifier.popup(), nullptr);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(PopupNotifierTest, AMessageFromAnotherThreadArrivesOnTheGuiThread)
{
    std::thread worker([this] {
        QMetaObject::invokeMethod(&notifier, "showErrorMessage", Qt::QueuedConnection,
                                  Q_ARG(QString, QStringLiteral("drive removed")));
    });
    worker.join();
    ASSERT_TRUE(processUntil([this] { return notifier.popup() != nullptr; }));
    EXPECT_EQ(shownMessage(), "drive removed");
}

TEST_F(PopupNotifierTest, APageNotifierPostsItsBoxAndRelaysTheAnswer)
{
    enum Press { Left, Right, Tap };
    struct Case {
        const char* name;
        std::function<void(QmlPopupNotifier&)> ask;
        PopupBox::NotificationType type;
        PopupBox::NotificationButton left;
        PopupBox::NotificationButton right;
        Press press;
        const char* relayed;
    };
    const Case cases[] = {
        {"yes", [](QmlPopupNotifier& q) { q.showConfirmMessage("sure?"); }, PopupBox::TYPE_CONFIRM, PopupBox::BTN_YES,
         PopupBox::BTN_NO, Left, "accepted closed"},
        {"no", [](QmlPopupNotifier& q) { q.showConfirmMessage("sure?"); }, PopupBox::TYPE_CONFIRM, PopupBox::BTN_YES,
         PopupBox::BTN_NO, Right, "rejected closed"},
        {"reversed yes", [](QmlPopupNotifier& q) { q.showConfirmMessage("sure?", true); }, PopupBox::TYPE_CONFIRM,
         PopupBox::BTN_NO, PopupBox::BTN_YES, Right, "accepted closed"},
        {"reversed no", [](QmlPopupNotifier& q) { q.showConfirmMessage("sure?", true); }, PopupBox::TYPE_CONFIRM,
         PopupBox::BTN_NO, PopupBox::BTN_YES, Left, "rejected closed"},
        {"ok only", [](QmlPopupNotifier& q) { q.showMessage("go", 0, PopupBox::BTN_OK); }, PopupBox::TYPE_CONFIRM,
         PopupBox::BTN_OK, PopupBox::BTN_NONE, Left, "accepted closed"},
        {"info tapped", [](QmlPopupNotifier& q) { q.showInfoMessage("done"); }, PopupBox::TYPE_CONFIRM,
         PopupBox::BTN_NONE, PopupBox::BTN_NONE, Tap, "closed"},
        {"error answered", [](QmlPopupNotifier& q) { q.showErrorMessage("failed"); }, PopupBox::TYPE_ERROR,
         PopupBox::BTN_NONE, PopupBox::BTN_NONE, Left, "closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QmlPopupNotifier asker;
        asker.setPopupNotifier(&notifier);
        SignalOrder order(asker);
        c.ask(asker);
        PopupBox* box = notifier.popup();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->type(), c.type);
        EXPECT_EQ(box->acceptButton(), c.left);
        EXPECT_EQ(box->rejectButton(), c.right);

        LogCapture log;
        if (c.press == Left)
            box->accept();
        else if (c.press == Right)
            box->reject();
        else
            box->close();
        const std::string text = log.text();
        EXPECT_EQ(order.text(), c.relayed);
        EXPECT_EQ(notifier.popup(), nullptr);
        EXPECT_EQ(c.press == Left, text.find("Popup message accepted") != std::string::npos);
        EXPECT_EQ(c.press == Right, text.find("Popup message rejected") != std::string::npos);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PopupNotifierTest, APageNotifierWithoutANotifierOrWithUnknownNumbersShowsNothing)
{
    QmlPopupNotifier asker;
    SignalOrder order(asker);
    asker.showMessage("a", PopupBox::TYPE_ERROR, PopupBox::BTN_OK, PopupBox::BTN_CANCEL);
    asker.showErrorMessage("b");
    asker.showInfoMessage("c");
    asker.showConfirmMessage("d", true);

    asker.setPopupNotifier(&notifier);
    LogCapture log;
    asker.showMessage("unknown type", 3);
    asker.showMessage("unknown button", 0, PopupBox::BTN_OK, 6);
    EXPECT_NE(log.text().find("not shown"), std::string::npos);

    EXPECT_EQ(notifier.popup(), nullptr);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(order.text(), "");
}

TEST_F(PopupNotifierTest, APageNotifierAnnouncesOnlyRealChanges)
{
    QmlPopupNotifier asker;
    QSignalSpy levels(&asker, &QmlPopupNotifier::levelChanged);
    QSignalSpy notifiers(&asker, &QmlPopupNotifier::popupNotifierChanged);
    asker.setLevel(0);
    asker.setPopupNotifier(nullptr);
    EXPECT_EQ(levels.count() + notifiers.count(), 0);
    asker.setLevel(2);
    asker.setLevel(2);
    asker.setPopupNotifier(&notifier);
    asker.setPopupNotifier(&notifier);
    EXPECT_EQ(levels.count(), 1);
    EXPECT_EQ(notifiers.count(), 1);
    EXPECT_EQ(asker.level(), 2);
}
