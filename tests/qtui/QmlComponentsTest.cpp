#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/QmlPopupNotifier.h"
#include "qtui/ui/channel/ChannelLogger.h"
#include "qtui/ui/models/AudioChannelModel.h"
#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/LogEntryFilterModel.h"
#include "qtui/ui/models/SortControllerProxyModel.h"
#include "qtui/ui/record/EnterFilenameHelper.h"

#include "filter/TessarayAudioStats.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <memory>

namespace {

// Ends in a slash because file names are appended to it directly. The folder is fixed at compile
// time, so the tests do not depend on the working directory.
const QString kComponents = QStringLiteral(TSY_SOURCE_DIR "/qml/Components/");

// Logger settings as the channel project holds them.
const QByteArray kLoggerSettings = "import QtQuick 2.15\n"
                                   "QtObject {\n"
                                   "    property bool showErrors: true\n"
                                   "    property bool showWarnings: true\n"
                                   "    property bool showInfoMessages: false\n"
                                   "    property bool osdErrors: true\n"
                                   "    property bool osdWarnings: false\n"
                                   "}\n";

// The item named `name` under `root` (delegates are children of the items that lay them out, not
// of the component); null when there is none.
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    // Searches depth first: a child is compared before its own descendants, and the first match
    // wins. The root's own name is never compared.
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The order of the members matters. The application comes first because the engine and the models
// are made under it, and the audio statistics come before the model that keeps their address.
// Objects a test creates are locals of the test body, so they are gone before the engine and the
// models they point to.
class QmlComponentsTest : public ::testing::Test {
protected:
    // The component `file` of qml/Components with the given properties; null (and a failure)
    // when it does not load.
    std::unique_ptr<QObject> create(const QString& file, const QVariantMap& properties)
    {
        // The properties are in place before the object's creation completes, so its bindings
        // first run with the models already there. The component itself may go at the end of this
        // call; the object lives on and belongs to the caller.
        QQmlComponent component(&engine, QUrl::fromLocalFile(kComponents + file));
        std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }

    // The caller must keep the result alive for as long as a component uses it, since the
    // component is given only a plain pointer.
    std::unique_ptr<QObject> loggerSettings()
    {
        QQmlComponent component(&engine);
        component.setData(kLoggerSettings, QUrl());
        return std::unique_ptr<QObject>(component.create());
    }

    QGuiApplication& app = guiApp();
    WarningCatcher warnings;
    QQmlEngine engine;
    PopupNotifier notifier;
    ChannelLogger logger;
    EnterFilenameHelper filenameHelper;
    TessarayAudioStats audioStats;
    AudioChannelModel audioModel{&audioStats};
};

// Lays the scene out as the next frame shows it: a grab polishes every item first.
void layOut(QQuickView& view)
{
    // The image is thrown away; only the layout done on the way to it is wanted. This also works
    // for a view that was never shown.
    view.grabWindow();
}

// Clicks the item's centre in the view, as laid out for the next frame.
void click(QQuickView& view, QQuickItem* item)
{
    // A failed assertion here leaves only this function. The test that called it goes on, with the
    // failure recorded and nothing clicked.
    ASSERT_NE(item, nullptr);
    layOut(view);
    // The centre is taken in the item's own coordinates and mapped to the scene. For example, an
    // item 100 by 40 whose corner lies at 10, 20 is clicked at 60, 40. Before the layout the
    // position could still be that of an unplaced item.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

} // namespace

TEST_F(QmlComponentsTest, EveryComponentLoadsAndRunsWithoutAWarning)
{
    auto settings = loggerSettings();
    LogEntryModel* model = logger.model();
    // Every input a component may ask for, keyed by the name of its property.
    const QVariantMap available = {
        {"notifier", QVariant::fromValue(&notifier)},
        {"logModel", QVariant::fromValue(model)},
        {"settings", QVariant::fromValue(settings.get())},
        {"helper", QVariant::fromValue(&filenameHelper)},
        {"audioModel", QVariant::fromValue(&audioModel)},
    };
    audioModel.setSizeModel(4);
    struct Case {
        QString file;
        QStringList inputs;
    };
    const Case cases[] = {
        {"CaptionButton.qml", {}},
        {"PopupDialog.qml", {"notifier"}},
        {"MessageLogPanel.qml", {"logModel", "settings"}},
        {"ChannelLogButton.qml", {"logModel"}},
        {"LogStrip.qml", {"logModel", "settings"}},
        {"EnterFilenameDialog.qml", {"helper"}},
        {"KeyboardShortcuts.qml", {}},
        {"PageButton.qml", {}},
        {"AudioMeters.qml", {"audioModel"}},
        {"HideableItem.qml", {}},
    };
    for (const Case& c : cases) {
        // Each component runs twice, first with none of its inputs and then with all of them,
        // because a page may create it before its models are there. A component with no inputs
        // gets the same run twice.
        for (bool connected : {false, true}) {
            SCOPED_TRACE(c.file.toStdString() + (connected ? " connected" : " alone"));
            QVariantMap properties;
            // Only the inputs listed for the component are passed, because Qt warns about an
            // initial property the component does not have and that warning would fail the case.
            for (const QString& input : c.inputs) {
                if (connected)
                    properties.insert(input, available.value(input));
            }
            std::unique_ptr<QObject> object = create(c.file, properties);

            // Raised after the component exists, so its bindings have to follow changes and not
            // just read a starting state.
            notifier.showErrorMessage("error");
            notifier.showNoticeMessage("notice");
            logger.logError("error");
            logger.logWarning("warning");
            logger.logInfoMessage("information");
            QCoreApplication::processEvents();
            // The unread entry is dereferenced unchecked, which holds because three entries were
            // logged just above. From here on the entries and popups are taken away again, to see
            // that the component also copes with them leaving.
            model->unread()->markRead();
            model->clearWarnings();
            // Closing a popup brings up the next one waiting, if there is one, so this repeats
            // until none is left.
            while (notifier.popup())
                notifier.popup()->close();
            model->clearAll();
            // No event loop runs here, so objects marked for later deletion would stay. Deleting
            // them now, while the component is still alive, brings out warnings from bindings that
            // still refer to them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(warnings.warnings().join('\n').toStdString(), "");
        }
    }
}

TEST_F(QmlComponentsTest, TheDialogShowsTheTopMessageAndPassesTheAnswerOn)
{
    QQuickView view(&engine, nullptr);
    // Must come before the source is set, which is when the root object is built.
    view.setInitialProperties({{"notifier", QVariant::fromValue(&notifier)}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1025, 600);
    view.setSource(QUrl::fromLocalFile(kComponents + "PopupDialog.qml"));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, int(kMustSucceedMs)));
    QQuickItem* dialog = view.rootObject();
    EXPECT_FALSE(dialog->isVisible());

    // The asker passes its messages to the notifier the dialog is bound to and reports the outcome
    // by signals. Their names are gathered in one list, so the checks cover the order of the
    // signals as well as which ones came; it is cleared before each new question.
    QmlPopupNotifier asker;
    asker.setPopupNotifier(&notifier);
    QStringList order;
    QObject::connect(&asker, &QmlPopupNotifier::accepted, [&] { order << "accepted"; });
    QObject::connect(&asker, &QmlPopupNotifier::rejected, [&] { order << "rejected"; });
    QObject::connect(&asker, &QmlPopupNotifier::closed, [&] { order << "closed"; });
    auto* acceptButton = dialog->findChild<QQuickItem*>("acceptButton");
    auto* rejectButton = dialog->findChild<QQuickItem*>("rejectButton");

    asker.showInfoMessage("saved");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->property("tapToDismiss").toBool());
    EXPECT_EQ(dialog->property("textColor").value<QColor>(), QColor("#ffd900"));
    EXPECT_EQ(dialog->findChild<QQuickItem*>("popupBox")->property("color").value<QColor>(), QColor("black"));
    // A message that asks nothing is dismissed by a tap on its text. That counts as closing only,
    // with neither accepted nor rejected.
    click(view, dialog->findChild<QQuickItem*>("popupText"));
    EXPECT_EQ(order.join(' '), "closed");
    EXPECT_FALSE(dialog->isVisible());

    order.clear();
    // The flag puts "no" on the first button and "yes" on the second. The answer follows the
    // caption and not the button's name: a click on rejectButton, which reads "yes" here, is
    // reported as accepted.
    asker.showConfirmMessage("erase?", true);
    EXPECT_EQ(acceptButton->property("caption").toString(), "no");
    EXPECT_EQ(rejectButton->property("caption").toString(), "yes");
    // Positions are compared next, and the buttons get theirs only when the scene is laid out.
    layOut(view);
    EXPECT_LT(acceptButton->mapToScene({}).x(), rejectButton->mapToScene({}).x());
    click(view, rejectButton);
    EXPECT_EQ(order.join(' '), "accepted closed");

    order.clear();
    // With a single OK button the message still needs an answer, so a tap on the dialog must not
    // dismiss it.
    asker.showMessage("This operation can not be undone.", PopupBox::TYPE_CONFIRM, PopupBox::BTN_OK);
    EXPECT_TRUE(acceptButton->isVisible());
    EXPECT_FALSE(rejectButton->isVisible());
    EXPECT_FALSE(dialog->property("tapToDismiss").toBool());
    click(view, acceptButton);
    EXPECT_EQ(order.join(' '), "accepted closed");

    // Raised on the notifier itself and not through the asker: the dialog shows the notifier's top
    // popup, whoever raised it.
    notifier.showErrorMessage("disk full");
    EXPECT_EQ(dialog->findChild<QQuickItem*>("popupBox")->property("color").value<QColor>(), QColor("#db0000"));
    EXPECT_EQ(dialog->property("textColor").value<QColor>(), QColor("#ffffff"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(warnings.warnings().join('\n').toStdString(), "");
}

TEST_F(QmlComponentsTest, TheLogButtonAndStripFollowTheNewestUnreadEntry)
{
    auto settings = loggerSettings();
    // Neither component is put in a window, so nothing can be clicked. The button's functions are
    // invoked by name instead.
    auto button = create("ChannelLogButton.qml", {{"logModel", QVariant::fromValue(logger.model())}});
    auto strip = create("LogStrip.qml", {{"logModel", QVariant::fromValue(logger.model())},
                                         {"settings", QVariant::fromValue(settings.get())}});
    ASSERT_TRUE(button && strip);
    auto* face = button->findChild<QObject*>("logButtonFace");
    const auto caption = [face] { return face->property("caption").toString(); };

    EXPECT_EQ(caption(), "error log");
    EXPECT_FALSE(strip->property("visible").toBool());

    logger.logError("older error");
    // The strip looks only at the newest unread entry. Its settings leave warnings out, so it
    // hides, although the older error is still unread and would be shown.
    logger.logWarning("newer warning");
    EXPECT_EQ(caption(), "dismiss");
    EXPECT_EQ(face->property("color").value<QColor>(), QColor("yellow"));
    EXPECT_FALSE(strip->property("visible").toBool()); // warnings are not asked for

    // Marks only the warning as read. The error becomes the newest unread entry again, which turns
    // the button red and brings the strip back.
    QMetaObject::invokeMethod(button.get(), "dismissLatest");
    EXPECT_EQ(face->property("color").value<QColor>(), QColor("red"));
    EXPECT_TRUE(strip->property("visible").toBool());

    logger.logInfoMessage("information");
    EXPECT_FALSE(strip->property("visible").toBool()); // information never shows on the strip

    QMetaObject::invokeMethod(button.get(), "dismissAll");
    EXPECT_EQ(logger.model()->unread(), nullptr);
    EXPECT_EQ(caption(), "error log");
    EXPECT_EQ(warnings.warnings().join('\n').toStdString(), "");
}

TEST_F(QmlComponentsTest, TheLogPageShowsTheTypesItsSettingsChoose)
{
    auto settings = loggerSettings();
    auto page = create("MessageLogPanel.qml", {{"logModel", QVariant::fromValue(logger.model())},
                                              {"settings", QVariant::fromValue(settings.get())}});
    ASSERT_TRUE(page);
    logger.logError("e");
    logger.logWarning("w");
    logger.logInfoMessage("i");
    auto* filter = page->findChild<LogEntryFilterModel*>("logFilter");
    ASSERT_NE(filter, nullptr);
    // The error and the warning pass; the settings start with information switched off.
    EXPECT_EQ(filter->rowCount(), 2);
    settings->setProperty("showInfoMessages", true);
    settings->setProperty("showErrors", false);
    // The count is 2 again, but now for the warning and the information. The number alone could
    // not tell this from the first state, hence the check that errors are off.
    EXPECT_EQ(filter->rowCount(), 2);
    EXPECT_FALSE(filter->showErrors());
    EXPECT_EQ(warnings.warnings().join('\n').toStdString(), "");
}

TEST_F(QmlComponentsTest, TheLogPagesTimeColumnHoldsTheWholeTimeOfTheLocalesFormat)
{
    const QLocale before;
    QLocale::setDefault(QLocale::c()); // "27 Dec 2026 23:11:19": wider than the theme's column
    // The time item belongs to a row, so the list needs at least one entry.
    logger.logError("e");
    QQuickView view(&engine, nullptr);
    view.setInitialProperties({{"logModel", QVariant::fromValue(logger.model())}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(800, 400);
    view.setSource(QUrl::fromLocalFile(kComponents + "MessageLogPanel.qml"));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    // The row is created and its time formatted here, while the C locale is still the default.
    layOut(view);
    QQuickItem* time = findItem(view.rootObject(), QStringLiteral("logTime"));
    // Put back before the first assertion that could leave the test after the change of locale
    // took effect on the row, so a missing item does not leave later tests with the wrong default.
    QLocale::setDefault(before);
    ASSERT_NE(time, nullptr);
    EXPECT_GE(time->width(), time->implicitWidth()) << time->property("text").toString().toStdString();
    // Guards the check above, which an empty text of no width would also pass.
    EXPECT_GE(time->width(), 140);
    EXPECT_EQ(warnings.warnings().join('\n').toStdString(), "");
}

// The jump to a typed timecode, tapped as the operator does: the playback manager gets the
// timecode's frame count at the playlist's base (halved frames above 30 a second, dropped frame
// numbers at 29.97), and a text that is no timecode of that base is refused on the page and
// never reaches it.
TEST_F(QmlComponentsTest, TheTimecodeJumpHandsTheTypedTimecodesFrameCountToThePlayback)
{
    // Holds just what the page reads and calls. A jump is added by assigning a new list, so the
    // property changes and the test can count the calls.
    const QByteArray fakePlayback = "import QtQuick 2.15\n"
                                    "QtObject {\n"
                                    "    property bool isLoaded: true\n"
                                    "    property int timebase: 25\n"
                                    "    property bool playlistIsDropTimecode: false\n"
                                    "    property var jumps: []\n"
                                    "    function goToTimecode(frames) { jumps = jumps.concat([frames]) }\n"
                                    "}\n";
    QQmlComponent fake(&engine);
    fake.setData(fakePlayback, QUrl());
    std::unique_ptr<QObject> playback(fake.create());
    ASSERT_TRUE(playback) << fake.errorString().toStdString();
    QQuickView view(&engine, nullptr);
    // The page keeps a plain pointer to the playback, which is declared before the view and so
    // outlives it.
    view.setInitialProperties({{"playback", QVariant::fromValue(playback.get())}});
    view.setSource(QUrl::fromLocalFile(QStringLiteral(TSY_SOURCE_DIR "/qml/Playback/TimecodeEntry.qml")));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.show();
    QQuickItem* field = view.rootObject()->findChild<QQuickItem*>("timecodeField");
    QQuickItem* go = view.rootObject()->findChild<QQuickItem*>("goToTimecodeButton");
    QQuickItem* refusal = view.rootObject()->findChild<QQuickItem*>("timecodeRefusal");
    ASSERT_TRUE(field && go && refusal);

    // At 25, ten hours are 10 * 3600 * 25 = 900000 frames. With dropped numbers, 00:01:00;02 is
    // 1802 less the 2 skipped at that minute, 1800, and ten minutes are 18000 less 2 for nine of
    // them, 17982. At 50, 00:00:01:12 is (25 + 12) * 2 = 74. Refused are frame 25 at base 25,
    // where frames run from 0 to 24, minute 61, a text with two fields and one with letters.
    const struct {
        const char* typed;
        int base;
        bool drop;
        int frames; // -1: refused
    } rows[] = {
        {"10:00:00:00", 25, false, 900000}, {"00:01:00;02", 30, true, 1800}, {"00:10:00;00", 30, true, 17982},
        {"00:01:00:02", 30, false, 1802},   {"00:00:01:12", 50, false, 74},  {"00:00:00:25", 25, false, -1},
        {"00:61:00:00", 25, false, -1},     {"10:00", 25, false, -1},        {"aa:00:00:00", 25, false, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        playback->setProperty("timebase", row.base);
        playback->setProperty("playlistIsDropTimecode", row.drop);
        // Emptied for each row, so the count below covers this row's click alone.
        playback->setProperty("jumps", QVariantList());
        // Writing the property does not count as an edit by the user, so textEdited is not
        // emitted; the refused rows raise it themselves.
        field->setProperty("text", QString::fromLatin1(row.typed));
        click(view, go);
        const QVariantList jumps = playback->property("jumps").toList();
        if (row.frames < 0) {
            EXPECT_TRUE(jumps.isEmpty());
            EXPECT_TRUE(refusal->isVisible());
            // The next text typed clears the refusal, as the operator corrects it.
            QMetaObject::invokeMethod(field, "textEdited");
            EXPECT_FALSE(refusal->isVisible());
        } else {
            // Must hold before the first element is read.
            ASSERT_EQ(jumps.size(), 1);
            EXPECT_EQ(jumps.front().toInt(), row.frames);
            EXPECT_FALSE(refusal->isVisible());
        }
    }
    EXPECT_EQ(warnings.warnings().join('\n').toStdString(), "");
}

// The sorting of a list, tapped as the operator does: a key sorts the list the page shows by it
// and is checked, the order button turns the order round, and another key (a column of the
// takes' own, such as the codec, among them) keeps that order.
TEST_F(QmlComponentsTest, TheSortChoiceSortsTheListByTheKeyTappedInTheOrderChosen)
{
    QStandardItemModel takes;
    const struct {
        const char* name;
        int duration;
        const char* codec;
    } rows[] = {{"b.mov", 30, "ProRes"}, {"a.mov", 10, "XDCAM"}, {"C.mov", 20, "DNxHD"}};
    // The capital C tells whether case matters: a plain comparison of character codes would put
    // C.mov before a.mov, while the list is expected to end with it.
    for (const auto& row : rows) {
        auto* item = new QStandardItem;
        item->setData(QString::fromLatin1(row.name), ListRole::Name);
        item->setData(row.duration, ListRole::Duration);
        item->setData(QString::fromLatin1(row.codec), ListRole::Codec);
        takes.appendRow(item);
    }
    SortControllerProxyModel proxy;
    proxy.setSourceModel(&takes);
    // Reads the names in the proxy's row order, which is the order the page shows; the source
    // model keeps its own.
    const auto shown = [&proxy] {
        std::string names;
        for (int row = 0; row < proxy.rowCount(); ++row)
            names += proxy.index(row, 0).data(ListRole::Name).toString().toStdString() + " ";
        return names;
    };
    QQuickView view(&engine, nullptr);
    view.setInitialProperties({{"model", QVariant::fromValue<QObject*>(&proxy)},
                               {"keys", QStringList{"name", "duration", "codec"}}});
    view.setSource(QUrl::fromLocalFile(kComponents + "SortChoice.qml"));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.show();
    // Looks the button up afresh at each use, so no pointer is kept across a change that might
    // rebuild the delegates.
    const auto button = [&view](const char* name) { return findItem(view.rootObject(), QLatin1String(name)); };
    ASSERT_TRUE(button("sortBy_name") && button("sortBy_duration") && button("sortOrderButton"));

    layOut(view);
    click(view, button("sortBy_name"));
    EXPECT_EQ(shown(), "a.mov b.mov C.mov ");
    EXPECT_TRUE(button("sortBy_name")->property("checked").toBool());
    EXPECT_FALSE(button("sortBy_duration")->property("checked").toBool());
    click(view, button("sortOrderButton"));
    EXPECT_EQ(shown(), "C.mov b.mov a.mov ");
    EXPECT_EQ(button("sortOrderButton")->property("text").toString(), "descending");
    // Durations 30, 20, 10: the new key takes over the descending order chosen before, where an
    // ascending start would give a, C, b.
    click(view, button("sortBy_duration"));
    EXPECT_EQ(shown(), "b.mov C.mov a.mov ");
    EXPECT_TRUE(button("sortBy_duration")->property("checked").toBool());
    // Descending by codec is XDCAM, ProRes, DNxHD. That happens to be the ascending order of the
    // names too, so the checked buttons below confirm which key is in force.
    click(view, button("sortBy_codec"));
    EXPECT_EQ(shown(), "a.mov b.mov C.mov ");
    EXPECT_TRUE(button("sortBy_codec")->property("checked").toBool());
    EXPECT_FALSE(button("sortBy_duration")->property("checked").toBool());
    EXPECT_EQ(warnings.warnings().join('\n').toStdString(), "");
}
