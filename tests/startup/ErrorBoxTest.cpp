// The operator's error box: always in the log and on standard error, on the screen when there
// are widgets to show it, and never waiting for an answer for ever.

#include "startup/ErrorBox.h"

#include "TestApplication.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr const char* kRefusal = "Another instance of Tessaray is running.";

TEST(ErrorBox, WithoutWidgetsTheTextIsOnlyLogged)
{
    for (const bool application : {false, true}) {
        SCOPED_TRACE(application ? "QGuiApplication" : "no application");
        if (application && !guiOnlyApplication())
            GTEST_SKIP() << "an earlier test of this run made a QApplication";
        if (!application && QCoreApplication::instance())
            continue;
        LogCapture log;
        EXPECT_EQ(showErrorBox(kRefusal), 0);
        // Built up in place: g++ 12 takes a chain of string additions here for an overrun.
        std::string line = "] ";
        line += kRefusal;
        line += '\n';
        const std::string text = log.text();
        EXPECT_NE(text.find(line), std::string::npos);
        // Besides the log's line (which goes to standard error at the tests' mask), the bare text.
        std::string bare = "\n";
        bare += kRefusal;
        bare += '\n';
        EXPECT_NE(text.find(bare), std::string::npos) << text;
    }
}

TEST(ErrorBox, BoxIsCaptionedTessarayWithOnlyAnOkButton)
{
    widgetApplication();
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return; // not shown yet
        answer.stop();
        caption = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
    answer.start(10);

    LogCapture log;
    EXPECT_EQ(showErrorBox(kRefusal), QMessageBox::Ok);
    EXPECT_EQ(caption, QStringLiteral("Tessaray"));
    EXPECT_EQ(text, QString::fromLatin1(kRefusal));
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_NE(log.text().find(kRefusal), std::string::npos);
}

TEST(ErrorBox, BoxThatNobodyAnswersClosesItself)
{
    widgetApplication();
    EXPECT_EQ(showErrorBox(kRefusal, std::chrono::milliseconds(0)), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
