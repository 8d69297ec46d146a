#include "qtui/ui/preferences/ColorDialog.h"

#include "TestApplication.h"

#include "../support/TempFolder.h"

#include <QApplication>
#include <QColorDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

QApplication& application()
{
    // Qt keeps the dialog's custom colours in the user's Qt settings and writes them at exit: a
    // folder of this run's own takes them instead (removed after Qt wrote it, as it was made first).
    static const TempFolder config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.path()));
    return widgetApplication();
}

// Runs chooseColorDialog and answers the dialog with `answer` once it is shown.
QColor answerDialog(const QColor& initial, const std::function<void(QColorDialog&)>& answer)
{
    application();
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
    return chooseColorDialog(initial);
}

} // namespace

TEST(ColorDialog, ConfirmedGivesTheChoiceOpaqueCancelledKeepsTheInitialColour)
{
    const QColor initial(10, 20, 30, 40);
    EXPECT_EQ(answerDialog(initial, [](QColorDialog& d) { d.reject(); }), initial);

    QColor seen;
    const QColor confirmed = answerDialog(initial, [&](QColorDialog& d) {
        seen = d.currentColor();
        d.setCurrentColor(QColor(200, 100, 50, 7));
        d.accept();
    });
    EXPECT_EQ(seen.rgb(), initial.rgb()); // the dialog starts from the initial colour
    EXPECT_EQ(confirmed, QColor(200, 100, 50, 255));
}

// The table lives for the whole process: the test puts back what it stored, so that it holds
// however often and in whatever order the tests run.
TEST(ColorDialog, CustomColoursStartWhiteAndAreKeptBetweenCalls)
{
    answerDialog(Qt::black, [](QColorDialog& d) {
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            EXPECT_EQ(QColorDialog::customColor(i), QColor(Qt::white)) << i;
        QColorDialog::setCustomColor(3, Qt::red);
        d.reject();
    });
    answerDialog(Qt::black, [](QColorDialog& d) {
        EXPECT_EQ(QColorDialog::customColor(3), QColor(Qt::red));
        d.reject();
    });
    QColorDialog::setCustomColor(3, Qt::white);
}
