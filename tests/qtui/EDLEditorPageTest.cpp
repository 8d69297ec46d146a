// The edit-list editor's page as the program shows it: the setup page's button opens the
// channel's edit-list trigger file, a CMX list written by hand, in the editor; the page's
// buttons, inputs and keys edit it and undo; a name the list cannot keep is refused; the file
// menu opens another list through the file chooser; "save and close" writes the list as CSV and
// leaves; all without a single QML warning.

#include "PlaylistPageRig.h"

#include "qtui/ui/edl/EDLEditor.h"
#include "qtui/ChannelController.h"
#include "settings/AutomationSettings.h"
#include "settings/InputSettings.h"
#include "settings/ProjectSettings.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>

namespace {

// Title line, frame-code line, events with the notes an editing system writes between them.
const char kDropFrameList[] = "TITLE: EVENING SHOW\r\n"
                              "FCM: DROP FRAME\r\n"
                              "\r\n"
                              "001  TAPE01   V     C        01:00:00;00 01:00:05;00 00:00:00;00 00:00:05;00\r\n"
                              "* FROM CLIP NAME: OPENING\r\n"
                              "\r\n"
                              "002  TAPE02   V     C        01:10:00;12 01:10:04;00 00:00:05;00 00:00:08;18\r\n"
                              "* FROM CLIP NAME: INTERVIEW\r\n"
                              "* COMMENT: KEEP THE PAUSE\r\n"
                              "003  TAPE01   V     C        01:00:10;02 01:00:12;00 00:00:08;18 00:00:10;16\r\n";
const char kNonDropList[] = "TITLE: PROMO\n"
                            "FCM: NON-DROP FRAME\n"
                            "001  AX       V     C        10:00:00:00 10:00:02:12 00:00:00:00 00:00:02:12\n"
                            "M2   AX       050.0                      10:00:00:00\n"
                            "002  AX       V     C        10:00:30:00 10:00:31:00 00:00:02:12 00:00:03:12\n";

class EDLEditorPageTest : public PlaylistPageRig {
protected:
    // "in-out file" of every row shown, in order.
    QStringList rowsShown() const
    {
        QStringList texts;
        for (int row = 0; QQuickItem* shownRow = item(QStringLiteral("edlRow%1").arg(row)); ++row) {
            const QQuickItem* name = item(QStringLiteral("edlFilename%1").arg(row));
            texts << shownRow->property("inText").toString() + "-" + shownRow->property("outText").toString() + " " +
                             (name ? name->property("text").toString() : QStringLiteral("?"));
        }
        return texts;
    }
    QString title() const { return item("edlFileTitle")->property("text").toString(); }
    QString field(const char* name) const { return item(name)->property("text").toString(); }
    // The menus open in the window's overlay, beside the page.
    bool tapMenuItem(const QString& name)
    {
        if (!tap("edlFileMenuButton"))
            return false;
        QQuickItem* found = nullptr;
        const std::function<void(QQuickItem*)> visit = [&](QQuickItem* i) {
            if (i->isVisible() && i->objectName() == name)
                found = i;
            for (QQuickItem* child : i->childItems())
                visit(child);
        };
        if (!processUntil([&] {
                page.view->grabWindow();
                visit(page.view->contentItem());
                return found && found->height() > 0;
            }))
            return false;
        return tap(found);
    }
    bool key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(page.view.get(), k, modifiers);
        return true;
    }
    EDLEditor& editor() { return *ui.edlEditor(); }
};

TEST_F(EDLEditorPageTest, TheChannelsListOpensFromSetupAndIsEditedSavedAndLeft)
{
    ASSERT_TRUE(opened);
    const std::string show = folder / "show.edl";
    std::ofstream(show, std::ios::binary) << kDropFrameList;
    std::ofstream(folder / "promo.edl", std::ios::binary) << kNonDropList;
    addChannel(true);
    ui.start();
    channel->projectSettingsObject()->automation()->setEdlFile(QString::fromStdString(show));
    ASSERT_TRUE(load());
    dismissPopups();

    // The channels page, where the channel shows its input, has the setup button.
    key(Qt::Key_F3);
    ASSERT_TRUE(processUntil([&] { return item("setupButton") != nullptr; }));
    ASSERT_TRUE(tap("setupButton"));
    ASSERT_TRUE(processUntil([&] { return item("edlEditorButton") != nullptr; }));
    ASSERT_TRUE(tap("edlEditorButton"));
    ASSERT_TRUE(processUntil([&] { return item("EDLEditorView") != nullptr; }));
    EXPECT_EQ(ui.top(), ui.edlEditorView());
    EXPECT_EQ(rowsShown(), (QStringList{"01:00:00;00-01:00:05;00 ", "01:10:00;12-01:10:04;00 ",
                                        "01:00:10;02-01:00:12;00 "}));
    EXPECT_EQ(title(), "show.edl");
    EXPECT_EQ(field("edlInField"), "01:00:00;00");
    // Durations count at the channel's input timebase, which the page hands to the editor.
    EXPECT_EQ(editor().model()->timebase(), uint32_t(channel->projectSettingsObject()->input()->timebase()));
    const auto duration = [&] { return QString::number(editor().getCurrentDuration()); };
    EXPECT_EQ(field("edlDurationField"), duration());
    EXPECT_TRUE(item("edlDropButton")->property("checked").toBool());
    EXPECT_FALSE(item("edlUndoButton")->isEnabled());

    // A tap selects a row and its inputs; new in and out points entered replace its own.
    ASSERT_TRUE(tap("edlRowNumber1"));
    EXPECT_EQ(editor().selectedIndex(), 1);
    EXPECT_EQ(field("edlOutField"), "01:10:04;00");
    EXPECT_EQ(field("edlDurationField"), duration());
    const QString before = duration();
    item("edlInField")->setProperty("text", "01:10:01;00");
    ASSERT_TRUE(tap("edlEnterButton"));
    EXPECT_EQ(rowsShown().value(1), "01:10:01;00-01:10:04;00 ");
    EXPECT_EQ(field("edlDurationField"), duration());
    EXPECT_NE(duration(), before);
    EXPECT_EQ(title(), "show.edl*");

    // The buttons and the keys edit around the selection: append, insert before, the next and
    // the previous row, delete.
    ASSERT_TRUE(tap("edlAppendButton"));
    ASSERT_TRUE(tap("edlInsertBeforeButton"));
    EXPECT_EQ(rowsShown().size(), 5);
    EXPECT_EQ(editor().selectedIndex(), 2);
    key(Qt::Key_N);
    EXPECT_EQ(editor().selectedIndex(), 3);
    key(Qt::Key_N);
    key(Qt::Key_N);
    EXPECT_EQ(editor().selectedIndex(), 4);
    key(Qt::Key_P);
    key(Qt::Key_D);
    EXPECT_EQ(rowsShown().size(), 4);
    EXPECT_EQ(rowsShown().value(3), "01:10:01;00-01:10:04;00 ");
    // Three edits undone: the list as it came, the row entered again as the file has it.
    ASSERT_TRUE(tap("edlUndoButton"));
    ASSERT_TRUE(tap("edlUndoButton"));
    ASSERT_TRUE(tap("edlUndoButton"));
    EXPECT_EQ(rowsShown().size(), 3);
    ASSERT_TRUE(tap("edlUndoButton"));
    EXPECT_EQ(rowsShown().value(1), "01:10:00;12-01:10:04;00 ");
    EXPECT_FALSE(item("edlUndoButton")->isEnabled());
    EXPECT_EQ(title(), "show.edl*");

    // NDF changes every entry.
    ASSERT_TRUE(tap("edlNonDropButton"));
    EXPECT_EQ(rowsShown().value(0), "01:00:00:00-01:00:05:00 ");
    EXPECT_EQ(rowsShown().value(2), "01:00:10:02-01:00:12:00 ");
    EXPECT_FALSE(item("edlDropButton")->property("checked").toBool());

    // Names typed into a row: one with a comma is refused with a message and the row keeps its
    // own; a plain one is taken.
    QQuickItem* name = item("edlFilename0");
    name->setProperty("text", "take,1.mov");
    QMetaObject::invokeMethod(name, "editingFinished");
    ASSERT_NE(ui.popupNotifier()->popup(), nullptr);
    dismissPopups();
    EXPECT_EQ(name->property("text").toString(), "");
    name->setProperty("text", "E:\\media\\opening.mov");
    QMetaObject::invokeMethod(name, "editingFinished");
    EXPECT_EQ(rowsShown().value(0), "01:00:00:00-01:00:05:00 E:\\media\\opening.mov");

    // A picture of the page with its list, for those who look at it.
    // The offscreen platform's screen gives the window's picture (the window's own grab does not).
    const QImage shot = page.view->screen()->grabWindow(page.view->winId()).toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(folder / "edl-editor.png")));
    if (const char* keep = std::getenv("TSY_EDL_SHOT"))
        shot.save(QString::fromLocal8Bit(keep));

    // Save and close: the list of an ".edl" file goes to a ".cdl" beside it, as CSV; the page
    // closes.
    ASSERT_TRUE(tap("edlSaveAndCloseButton"));
    EXPECT_EQ(ui.top(), ui.preferencesView());
    const std::string saved = show + ".cdl";
    EXPECT_EQ(runTool("python3 -c \"import csv,sys; [print('|'.join(r)) for r in "
                      "csv.reader(open(sys.argv[1], newline=''))]\" " + shellQuote(saved)),
              "01:00:00:00|01:00:05:00|E:\\media\\opening.mov|\n01:10:00:12|01:10:04:00||\n"
              "01:00:10:02|01:00:12:00||\n");
    EXPECT_EQ(readFileText(show), kDropFrameList);

    // Back in the editor (the trigger file again), the file menu opens another list through the
    // file chooser.
    ASSERT_TRUE(tap("edlEditorButton"));
    ASSERT_TRUE(processUntil([&] { return item("EDLEditorView") != nullptr; }));
    ASSERT_TRUE(tapMenuItem("edlOpenItem"));
    ASSERT_TRUE(choose("promo.edl"));
    ASSERT_TRUE(processUntil([&] { return item("EDLEditorView") != nullptr; }));
    EXPECT_EQ(rowsShown(), (QStringList{"10:00:00:00-10:00:02:12 ", "10:00:30:00-10:00:31:00 "}));
    EXPECT_EQ(title(), "promo.edl");
    EXPECT_FALSE(item("edlDropButton")->property("checked").toBool());

    // "new" from the menu: one blank entry of no file; cancel leaves without saving.
    ASSERT_TRUE(tapMenuItem("edlNewItem"));
    EXPECT_EQ(rowsShown(), (QStringList{"00:00:00:00-00:00:00:00 "}));
    EXPECT_EQ(title(), "[new file]");
    ASSERT_TRUE(tap("edlCancelButton"));
    EXPECT_EQ(ui.top(), ui.preferencesView());
    // The main page's keys work again.
    key(Qt::Key_Escape);
    EXPECT_EQ(ui.top(), static_cast<Controller*>(ui.channelView()));
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

} // namespace
