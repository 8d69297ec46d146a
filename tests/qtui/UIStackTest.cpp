// The push and pop protocol of the view stack: who is asked, who is told, in which order, and
// that a refusal changes nothing.

#include "GuiTestSupport.h"

#include "qtui/Controller.h"
#include "qtui/UIStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// The hooks and signals may carry no controller, and "none" keeps the event text readable without
// dereferencing null.
std::string nameOf(Controller* controller) { return controller ? controller->objectName().toStdString() : "none"; }

// A controller that writes every hook call into the shared event list.
class Recording : public Controller {
public:
    Recording(UIStack* stack, const char* name, Events& events)
        : Controller(stack)
        , m_events(events)
    {
        setObjectName(name);
        // The signal is written down for a change in either direction, so "active a" says that the
        // state changed and not what it became. The tests ask isActive() for the value.
        connect(this, &Controller::isActiveChanged, [this] { m_events.push_back("active " + nameOf(this)); });
    }
    // Set by a test to make the next canActivate() say no; the question is still recorded.
    bool refuseActivate = false;

    void onActivated(Controller* other, bool returning) override
    {
        m_events.push_back("activated " + nameOf(this) + " " + nameOf(other) + (returning ? " returning" : ""));
    }
    bool canActivate(Controller* other, bool returning) override
    {
        // Recorded before the answer is given, so a refused push leaves its questions in the list.
        m_events.push_back("canActivate " + nameOf(this) + " " + nameOf(other) + (returning ? " returning" : ""));
        return !refuseActivate;
    }
    void onDeactivated(Controller* other, bool covered) override
    {
        m_events.push_back("deactivated " + nameOf(this) + " " + nameOf(other) + (covered ? " covered" : ""));
    }
    bool canDeactivate(Controller* other, bool covered) override
    {
        m_events.push_back("canDeactivate " + nameOf(this) + " " + nameOf(other) + (covered ? " covered" : ""));
        // Leaving is always allowed, so a push between recording controllers can be refused by the
        // incoming one alone.
        return true;
    }

private:
    // Shared with the fixture and the other controllers, which puts all events into one order. The
    // list must outlive the controller.
    Events& m_events;
};

class UIStackTest : public ::testing::Test {
protected:
    UIStackTest()
    {
        guiApp();
        // Taken before anything is pushed, so the top is the controller that the stack brings
        // along itself.
        unclosable = stack.top();
        unclosable->setObjectName("unclosable");
        QObject::connect(&stack, &UIStack::topAboutToBeChanged, [this](Controller* prev, Controller* next) {
            events.push_back("aboutToChange " + nameOf(prev) + " " + nameOf(next));
        });
        QObject::connect(&stack, &UIStack::topChanged, [this](Controller* prev, Controller* next) {
            events.push_back("changed " + nameOf(prev) + " " + nameOf(next));
        });
        // Made in place: g++ 12 at -O3 takes the move of a text made from the literal for an overrun.
        QObject::connect(unclosable, &Controller::isActiveChanged,
                         [this] { events.emplace_back("active unclosable"); });
    }

    UIStack stack;
    Controller* unclosable;
    Events events;
    // Declared after the stack and the event list because its constructor takes both. Members are
    // destroyed in reverse order, so it goes while the two still exist.
    Recording a{&stack, "a", events};
};

TEST_F(UIStackTest, ANewStackShowsItsUnclosableControllerAndRefusesToPopIt)
{
    EXPECT_TRUE(unclosable->isActive());
    // The controller is a plain Controller and not a subclass, so its own hooks leave no trace in
    // the events of these tests.
    EXPECT_STREQ(unclosable->metaObject()->className(), "Controller");
    EXPECT_FALSE(stack.pop());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(stack.top(), unclosable);
}

TEST_F(UIStackTest, PushAndPopAskTellAndAnnounceInOrder)
{
    ASSERT_TRUE(stack.push(&a));
    // The question comes first, the hook runs between the two stack signals, and the old top
    // reports its active change before the new one. A listener to topChanged thus finds both
    // states settled.
    EXPECT_EQ(events, (Events{"canActivate a unclosable", "aboutToChange unclosable a", "activated a unclosable",
                              "active unclosable", "active a", "changed unclosable a"}));
    EXPECT_TRUE(a.isActive());
    EXPECT_FALSE(unclosable->isActive());

    events.clear();
    ASSERT_TRUE(stack.pop());
    // The way back keeps the same order. There is no "covered" here because a leaves the stack
    // instead of staying beneath another controller.
    EXPECT_EQ(events, (Events{"canDeactivate a unclosable", "aboutToChange a unclosable",
                              "deactivated a unclosable", "active a", "active unclosable", "changed a unclosable"}));
    EXPECT_EQ(stack.top(), unclosable);
}

TEST_F(UIStackTest, ARefusedPushCallsNoHookAndEmitsNothing)
{
    Recording b(&stack, "b", events);
    ASSERT_TRUE(stack.push(&a));
    b.refuseActivate = true;
    events.clear();
    EXPECT_FALSE(b.open());
    // The top is asked first, with "covered" since it would stay below b, and then b refuses. The
    // consent of a has no effect: neither onDeactivated() nor a signal follows.
    EXPECT_EQ(events, (Events{"canDeactivate a b covered", "canActivate b a"}));
    EXPECT_EQ(stack.top(), &a);
}

TEST_F(UIStackTest, PushingTheTopAgainAddsAnEntryThatOnePopRemoves)
{
    ASSERT_TRUE(stack.push(&a));
    ASSERT_TRUE(stack.push(&a));
    events.clear();
    ASSERT_TRUE(stack.pop());
    // The stack holds unclosable, a, a, so this pop asks a about giving way to itself. One entry
    // goes and a stays on top; the second pop reaches unclosable.
    EXPECT_EQ(events.front(), "canDeactivate a a");
    EXPECT_EQ(stack.top(), &a);
    ASSERT_TRUE(stack.pop());
    EXPECT_EQ(stack.top(), unclosable);
}

} // namespace
