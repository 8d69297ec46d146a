// The file-name entry queue: which unit the dialog shows, when the waiting channels are
// reloaded and recording starts, what cancelling does, and the names it refuses; and the steps
// of a channel's reload in their order.

#include "CaptureUnitHostStub.h"
#include "GuiTestSupport.h"

#include "qtui/ui/record/CaptureChannelReload.h"
#include "qtui/ui/record/CaptureManager.h"
#include "qtui/ui/record/CaptureUnit.h"
#include "qtui/ui/record/EnterFilenameHelper.h"

#include "capture/TessarayCaptureMgr.h"
#include "filter/TessarayAudioStats.h"
#include "output/NullOutputMgr.h"

#include "../settings/SdiCard.h"
#include "../videoio/VideoIOTestSupport.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Two capture managers stand behind tags: the queue only hands them back. A tag is aligned as a
// manager is, so that a reference to one may stand for a manager.
struct alignas(CaptureManager) ManagerTag {
    // The letter that ends up in the notes, such as the A of "reload A".
    char name;
};

// The pointer may be stored, compared and handed back, but no member of CaptureManager may be used
// through it, because only a tag lies behind it.
CaptureManager* managerOf(ManagerTag& tag)
{
    return reinterpret_cast<CaptureManager*>(&tag);
}

// Notes each call as "<call> <manager>".
class RecordingChannels : public FilenameEntryChannels {
public:
    // The notes go into the caller's vector, which must outlive this object; the test keeps
    // reading them after the object has moved into the helper.
    explicit RecordingChannels(std::vector<std::string>& calls) : m_calls(calls) {}
    void clearManualFileNames(CaptureManager& manager) override { note("clear", manager); }
    void reload(CaptureManager& manager) override { note("reload", manager); }
    void startRecord(CaptureManager& manager) override { note("start", manager); }

private:
    void note(const char* call, CaptureManager& manager)
    {
        // Undoes the cast of managerOf(), so it works only for references that began as a tag.
        m_calls.push_back(std::string(call) + " " + reinterpret_cast<ManagerTag&>(manager).name);
    }
    std::vector<std::string>& m_calls;
};

class EnterFilenameHelperTest : public ::testing::Test {
protected:
    // The helper takes ownership of the channels. They write to `calls`, which is declared before
    // the helper and so is still there when the helper is destroyed.
    EnterFilenameHelperTest() { helper.setChannels(std::make_unique<RecordingChannels>(calls)); }

    QGuiApplication& app = guiApp();
    SdiCard card;
    LetteredDrives driveList;
    Host host{&driveList};
    NullOutputMgr output{0};
    // The units get the bare pointer, so this owner has to stand before them.
    std::shared_ptr<TessarayCaptureMgr> engine = createCaptureMgr(0, &output);
    CaptureUnit first{engine.get(), 0, &host, nullptr};
    CaptureUnit second{engine.get(), 1, &host, nullptr};
    ManagerTag a{'A'};
    ManagerTag b{'B'};
    std::vector<std::string> calls;
    EnterFilenameHelper helper;
    // Declared after the helper it watches, so the count starts at zero before the first unit is
    // queued.
    QSignalSpy changes{&helper, &EnterFilenameHelper::currentChanged};
};

} // namespace

TEST_F(EnterFilenameHelperTest, TheLastNameReloadsEveryWaitingChannelAndStartsTheLastOne)
{
    EXPECT_EQ(helper.current(), nullptr);
    helper.addUnit(&first, managerOf(a));
    helper.addUnit(&second, managerOf(b));
    EXPECT_EQ(changes.count(), 1); // the dialog opens on the first unit only
    EXPECT_EQ(helper.current(), &first);

    // The name goes in with a letter outside ASCII, written as its two UTF-8 bytes, and must come
    // back unchanged.
    EXPECT_TRUE(helper.accept(QString::fromUtf8("Szene_\xc3\xa4")));
    EXPECT_EQ(first.enteredFileName(), "Szene_\xc3\xa4");
    EXPECT_EQ(helper.current(), &second);
    EXPECT_EQ(changes.count(), 2);
    // The first manager is not reloaded yet although its name is complete: nothing happens to the
    // channels while another unit waits.
    EXPECT_TRUE(calls.empty());

    EXPECT_TRUE(helper.accept("Take2"));
    EXPECT_EQ(second.enteredFileName(), "Take2");
    EXPECT_EQ(helper.current(), nullptr);
    // Three changes in the round: to the first unit, to the second, and to none.
    EXPECT_EQ(changes.count(), 3);
    // The reloads come in the order the units were added and are finished before the start. Only
    // the manager added last is started.
    EXPECT_EQ(calls, (std::vector<std::string>{"reload A", "reload B", "start B"}));

    // The managers left with their units: a new round reloads only its own.
    calls.clear();
    helper.addUnit(&first, managerOf(b));
    EXPECT_TRUE(helper.accept("Take3"));
    EXPECT_EQ(calls, (std::vector<std::string>{"reload B", "start B"}));
}

// Both units belong to manager A, so the cancel must note it once, not once per unit. It also
// covers a unit whose name was already accepted in the same round.
TEST_F(EnterFilenameHelperTest, CancellingClearsAndReloadsEachWaitingChannelOnceWithoutRecording)
{
    helper.addUnit(&first, managerOf(a));
    helper.addUnit(&second, managerOf(a));
    ASSERT_TRUE(helper.accept("Take1"));
    helper.reject();
    EXPECT_EQ(calls, (std::vector<std::string>{"clear A", "reload A"}));
    EXPECT_EQ(helper.current(), nullptr);
    EXPECT_EQ(changes.count(), 3);

    calls.clear();
    // A unit that was waiting when the round was cancelled can be queued again, and manager A does
    // not turn up in the new round.
    helper.addUnit(&second, managerOf(b));
    EXPECT_EQ(helper.current(), &second);
    EXPECT_TRUE(helper.accept("Take2"));
    EXPECT_EQ(calls, (std::vector<std::string>{"reload B", "start B"}));
}

TEST_F(EnterFilenameHelperTest, ANameThatCannotStandAsAFileNameIsRefused)
{
    EXPECT_FALSE(helper.accept("Take1")); // nothing waits
    helper.addUnit(&first, managerOf(a));
    // Covers an empty name, the parent folder and both kinds of path separator. After each refusal
    // the same unit stays current with no name entered, so the loop can go on without queuing it
    // again.
    for (const char* name : {"", "..", "a/b", "a\\b", "../up"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(helper.accept(name));
        EXPECT_EQ(helper.current(), &first);
        EXPECT_EQ(first.enteredFileName(), "");
    }
    // The one change is from addUnit(); a refusal does not signal.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EnterFilenameHelperTest, TheDialogShowsTheFirstUnitAndPassesWhatIsTypedOn)
{
    // Created first, so that it also catches warnings given while the page loads.
    WarningCatcher warnings;
    QQmlEngine qml;
    // The view uses this engine without owning it; declared after it, the view is destroyed first.
    QQuickView view(&qml, nullptr);
    // Initial properties are applied when the root object is created, so they have to be set
    // before setSource().
    view.setInitialProperties({{"helper", QVariant::fromValue(&helper)}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1025, 600);
    view.setSource(QUrl::fromLocalFile(TSY_SOURCE_DIR "/qml/Components/EnterFilenameDialog.qml"));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, int(kMustSucceedMs)));
    QQuickItem* dialog = view.rootObject();
    auto* field = dialog->findChild<QQuickItem*>("fileNameField");
    auto* acceptButton = dialog->findChild<QQuickItem*>("acceptButton");
    auto* rejectButton = dialog->findChild<QQuickItem*>("rejectButton");
    // The children are found by object name, and a renamed one gives null. The test stops here
    // before any of them is used.
    ASSERT_TRUE(field && acceptButton && rejectButton);
    EXPECT_FALSE(dialog->isVisible());

    helper.addUnit(&first, managerOf(a));
    helper.addUnit(&second, managerOf(a));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QQuickItem*>("unitName")->property("text").toString(), first.name());
    EXPECT_TRUE(field->hasActiveFocus());

    field->setProperty("text", "a/b");
    // Emits the button's signal directly, without a pointer event. The QML handler runs within the
    // call, so the results can be checked on the next line.
    QMetaObject::invokeMethod(acceptButton, "clicked");
    EXPECT_EQ(helper.current(), &first);
    EXPECT_TRUE(dialog->findChild<QQuickItem*>("refusedHint")->isVisible());
    // The refused text stays in the field, where the operator can correct it.
    EXPECT_EQ(field->property("text").toString(), "a/b");

    field->setProperty("text", "Take1");
    QMetaObject::invokeMethod(acceptButton, "clicked");
    EXPECT_EQ(first.enteredFileName(), "Take1");
    EXPECT_EQ(helper.current(), &second);
    EXPECT_EQ(field->property("text").toString(), ""); // the next unit starts empty
    EXPECT_FALSE(dialog->findChild<QQuickItem*>("refusedHint")->isVisible());

    // The first unit already has its name here, yet the cancel covers the whole round: manager A
    // is cleared and reloaded, and nothing starts.
    QMetaObject::invokeMethod(rejectButton, "clicked");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"clear A", "reload A"}));
    // Joined into one string so that a failure prints the warnings themselves.
    EXPECT_EQ(warnings.warnings().join('\n').toStdString(), "");
}

namespace {

// An input source that notes its stop and close, and whether it is started and open.
class NotingSource final : public videoiotest::StubSource {
public:
    explicit NotingSource(std::vector<std::string>& calls) : m_calls(calls) {}
    // Notes the call and also drops the flag, so a later isOpen() answers as a closed source
    // would; stop() does the same for isStarted().
    int32_t close() override
    {
        m_calls.push_back("close");
        opened = false;
        return 0;
    }
    int32_t stop() override
    {
        m_calls.push_back("stop");
        started = false;
        return 0;
    }
    bool isStarted() const override { return started; }
    bool isOpen() const override { return opened; }

    // Open to the test, which sets both for each case before the reload.
    bool started = true;
    bool opened = true;

private:
    std::vector<std::string>& m_calls;
};

} // namespace

// Stop and close are expected only when the source says it is started or open, while the levels
// are cleared and the load runs in each of the cases.
TEST(CaptureChannelReloadTest, StopsAndClosesTheSourceAndClearsTheLevelsBeforeLoadingAgain)
{
    struct Case {
        bool started;
        bool opened;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {true, true, {"stop", "close", "levels 0", "load"}},
        {false, true, {"close", "levels 0", "load"}},
        {false, false, {"levels 0", "load"}},
    };
    NullOutputMgr output{0};
    const std::shared_ptr<TessarayCaptureMgr> engine = createCaptureMgr(0, &output);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.started) + std::to_string(c.opened));
        std::vector<std::string> calls;
        NotingSource source(calls);
        source.started = c.started;
        source.opened = c.opened;
        TessarayAudioStats levels;
        int16_t loud[] = {12000, -12000, 12000, -12000};
        // Fills the store first, so that clearing it is a real change. The four 16-bit samples are
        // eight bytes, which is also two times two times two.
        levels.update(reinterpret_cast<uint8_t*>(loud), 2, 2, 2);
        // Connected after the fill, so only the clearing is noted. The note carries the channel
        // count at that moment: "levels 0" shows that the store is already empty when it signals.
        QObject::connect(&levels, &TessarayAudioStats::dataChanged,
                         [&] { calls.push_back("levels " + std::to_string(levels.levels().channels)); });
        // The load is passed in as a callback, which lets its place in the order be noted along
        // with the other steps.
        reloadCaptureChannel(&source, *engine, &levels, [&] { calls.push_back("load"); });
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(engine->isIdle());
    }
    std::vector<std::string> calls;
    // Without a source and without a level store those steps are skipped, and the load still runs.
    reloadCaptureChannel(nullptr, *engine, nullptr, [&] { calls.push_back("load"); });
    EXPECT_EQ(calls, std::vector<std::string>{"load"});
}
