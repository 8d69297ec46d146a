// The main window stays open against the window system's close command.

#include "startup/CloseFilter.h"

#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWindow>

namespace {

TEST(CloseFilter, CloseCommandLeavesTheWindowOpenAndOtherEventsPass)
{
    widgetApplication();
    // The unfiltered pass is the control: it shows that the event really closes a window, so that
    // staying visible is the filter's doing.
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "filtered" : "unfiltered");
        QWindow window;
        if (filtered)
            window.installEventFilter(new CloseFilter(&window));
        window.show();
        QCloseEvent close;
        QCoreApplication::sendEvent(&window, &close);
        EXPECT_EQ(window.isVisible(), filtered);
    }

    CloseFilter filter;
    QEvent show(QEvent::Show);
    // False lets the event go on to its receiver.
    EXPECT_FALSE(filter.eventFilter(&filter, &show));
}

} // namespace
