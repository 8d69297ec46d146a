// The channel's composite preview: every call fans out to the attached handlers, a handler that
// comes while the composite is open is brought up to date first, failures of handlers are only
// logged, and a detached handler is never called again.

#include "qtui/ui/CompositePreviewHandler.h"

#include "buffers/TessarayVideoFrameBuffer.h"
#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <thread>

namespace {

// Writes every call it gets into the shared journal, under its name.
class JournalHandler final : public TessarayPreviewHandler {
public:
    // The journal is held by reference and shared between handlers, so the order of calls across
    // them can be checked. It must outlive the handler. A nonzero openResult makes the handler
    // refuse to open.
    JournalHandler(QString name, QStringList& journal, int32_t openResult = 0)
        : m_name(std::move(name)), m_journal(journal), m_openResult(openResult)
    {
    }
    int32_t open() override
    {
        note("open");
        return m_openResult;
    }
    int32_t close() override
    {
        note("close");
        return m_closeResult;
    }
    int32_t preview(std::shared_ptr<TessarayVideoFrameBuffer>) override
    {
        note("preview");
        return m_previewResult;
    }
    void setFormat(uint32_t width, uint32_t height, int32_t format, bool isStereo) override
    {
        // The suffix appears for stereo alone, for example "format 3840x2160 1 stereo" against
        // "format 1920x1080 2".
        note(QString("format %1x%2 %3%4").arg(width).arg(height).arg(format).arg(isStereo ? " stereo" : ""));
    }
    void setPreviewSize(int32_t width, int32_t height) override { note(QString("size %1x%2").arg(width).arg(height)); }

    // Meant to be called after attaching, so that a handler already in the list starts to fail.
    void failEverything()
    {
        m_openResult = m_closeResult = m_previewResult = -1;
    }

private:
    void note(const QString& call) { m_journal << m_name + " " + call; }

    QString m_name;
    QStringList& m_journal;
    int32_t m_openResult;
    int32_t m_closeResult = 0;
    int32_t m_previewResult = 0;
};

std::shared_ptr<TessarayVideoFrameBuffer> someFrame()
{
    // Static, so the bytes are there for however long a handler keeps the frame.
    static uint8_t bytes[16];
    return std::make_shared<TessarayVideoFrameBuffer>(bytes, 1, 16, nullptr, false, nullptr);
}

// Handlers are locals of the tests and die before the composite, which is a member. Each test that
// leaves one attached must therefore detach it before it returns.
class CompositePreviewHandlerTest : public ::testing::Test {
protected:
    // Opens the composite in the format an engine gives it.
    void openComposite()
    {
        composite.setFormat(1920, 1080, 2, false);
        EXPECT_EQ(composite.open(), 0);
    }

    QStringList journal;
    CompositePreviewHandler composite;
};

TEST_F(CompositePreviewHandlerTest, LateHandlersAreBroughtUpToDateBeforeTheirFirstFrame)
{
    struct Case {
        const char* name;
        bool openFirst;
        QStringList expected;
    };
    // Both orders must end in the same four calls. Neither case sets a preview size, yet the
    // handler gets one before it is opened: 2880x1620, which is 1.5 times the format in each
    // direction.
    const Case cases[] = {
        {"attached while open", true,
         {"a format 1920x1080 2", "a size 2880x1620", "a open", "a preview"}},
        {"attached while closed, then opened", false,
         {"a format 1920x1080 2", "a size 2880x1620", "a open", "a preview"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList calls;
        CompositePreviewHandler fanOut;
        JournalHandler a("a", calls);
        if (c.openFirst) {
            fanOut.setFormat(1920, 1080, 2, false);
            fanOut.open();
        }
        EXPECT_TRUE(fanOut.attachPreview(&a));
        if (!c.openFirst) {
            EXPECT_TRUE(calls.isEmpty()); // nothing until the composite opens
            fanOut.setFormat(1920, 1080, 2, false);
            // Drops whatever the format change sent to the closed handler. What is compared below
            // is then what open itself sends, the format and size included.
            calls.clear();
            fanOut.open();
        }
        fanOut.preview(someFrame());
        EXPECT_EQ(calls, c.expected);
        // Detaching an open handler adds a close to the list, which is why it comes after the
        // comparison.
        fanOut.detachPreview(&a);
    }
}

TEST_F(CompositePreviewHandlerTest, EveryCallReachesEveryHandlerInAttachmentOrder)
{
    JournalHandler a("a", journal);
    JournalHandler b("b", journal);
    composite.attachPreview(&a);
    composite.attachPreview(&b);
    openComposite();
    // Forgets the calls that opening made, so that the list below starts at the format change.
    journal.clear();
    composite.setFormat(3840, 2160, 1, true); // a new format while open: no close, no re-open
    composite.setPreviewSize(640, 360);
    composite.preview(someFrame());
    EXPECT_EQ(composite.close(), 0);
    // One call goes round all handlers before the next call starts, so the entries alternate
    // between a and b.
    EXPECT_EQ(journal, QStringList({"a format 3840x2160 1 stereo", "b format 3840x2160 1 stereo", "a size 640x360",
                                    "b size 640x360", "a preview", "b preview", "a close", "b close"}));
    journal.clear();
    composite.preview(someFrame()); // closed: frames still go through
    EXPECT_EQ(journal, QStringList({"a preview", "b preview"}));
    composite.detachPreview(&a);
    composite.detachPreview(&b);
}

TEST_F(CompositePreviewHandlerTest, ARefusalOnAttachLeavesTheHandlerOutButOneOnOpenKeepsIt)
{
    openComposite();
    // Any nonzero result counts as a refusal; the journal shows that open was really asked.
    JournalHandler refusing("r", journal, -5);
    {
        LogCapture log;
        EXPECT_FALSE(composite.attachPreview(&refusing));
        EXPECT_NE(log.text().find("CompositePreviewHandler::attachPreview: Failed to open preview handler"),
                  std::string::npos);
    }
    // The handler is prepared in full before it is asked to open, and it gets a close even though
    // its open failed.
    EXPECT_EQ(journal, QStringList({"r format 1920x1080 2", "r size 2880x1620", "r open", "r close"}));
    journal.clear();
    composite.preview(someFrame());
    EXPECT_TRUE(journal.isEmpty()); // not attached

    composite.close();
    // The same handler is accepted now, since its open is not called until the composite opens.
    EXPECT_TRUE(composite.attachPreview(&refusing)); // closed: taken without asking
    {
        LogCapture log;
        composite.open();
        EXPECT_NE(log.text().find("CompositePreviewHandler::open: Failed to open preview handler"), std::string::npos);
    }
    journal.clear();
    composite.preview(someFrame());
    EXPECT_EQ(journal, QStringList({"r preview"})); // stays in the list
    composite.detachPreview(&refusing);
}

TEST_F(CompositePreviewHandlerTest, FailuresOfHandlersAreLoggedAndNeverReachTheEngine)
{
    JournalHandler failing("f", journal);
    composite.attachPreview(&failing);
    // Switched after the attach, so the handler is in the list when its first failure comes.
    failing.failEverything();
    LogCapture log;
    // The helper expects zero from open, so this also checks that the handler's -1 is not passed
    // on.
    openComposite();
    EXPECT_EQ(composite.preview(someFrame()), 0);
    EXPECT_EQ(composite.close(), 0);
    const std::string text = log.text();
    for (const char* line : {"CompositePreviewHandler::open: Failed to open preview handler",
                             "CompositePreviewHandler::preview: Failed to preview video frame buffer",
                             "CompositePreviewHandler::close: Failed to close preview handler"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    composite.detachPreview(&failing);
}

TEST_F(CompositePreviewHandlerTest, DetachingClosesAnOpenHandlerAndRemovesOneAttachment)
{
    JournalHandler a("a", journal);
    JournalHandler stranger("s", journal);
    composite.detachPreview(&stranger); // never attached: nothing
    EXPECT_TRUE(journal.isEmpty());

    composite.attachPreview(&a);
    composite.attachPreview(&a); // twice: two attachments
    openComposite();
    journal.clear();
    // Removes one of the two attachments. The handler is closed once for it and stays reachable
    // through the other.
    composite.detachPreview(&a);
    EXPECT_EQ(journal, QStringList({"a close"}));
    journal.clear();
    composite.preview(someFrame());
    EXPECT_EQ(journal, QStringList({"a preview"})); // the second attachment is still there
    // Closes the attachment that is left; the clear after it drops that entry, so a close made by
    // the detach would show.
    composite.close();
    journal.clear();
    composite.detachPreview(&a); // closed: detached without a close
    composite.preview(someFrame());
    EXPECT_TRUE(journal.isEmpty());
}

TEST_F(CompositePreviewHandlerTest, WithoutHandlersItOnlyLetsGoOfTheFrame)
{
    auto frame = someFrame();
    EXPECT_EQ(composite.open(), 0);
    EXPECT_EQ(composite.preview(frame), 0);
    EXPECT_EQ(composite.close(), 0);
    // The count is back at one, the test's own pointer: the composite has kept no copy of the
    // frame it was given.
    EXPECT_EQ(frame.use_count(), 1);
}

TEST_F(CompositePreviewHandlerTest, QmlKnowsItAsAPreviewHandler)
{
    QObject* object = &composite;
    // The cast by Qt's type information must find the same base object as the compiler's cast
    // does.
    EXPECT_EQ(qobject_cast<TessarayPreviewHandler*>(object), static_cast<TessarayPreviewHandler*>(&composite));
}

// A handler counts the frames it gets after it was told that it was detached.
class LateFrameCounter final : public TessarayPreviewHandler {
public:
    int32_t open() override { return 0; }
    int32_t close() override { return 0; }
    int32_t preview(std::shared_ptr<TessarayVideoFrameBuffer>) override
    {
        // Read on the engine's thread while the test's thread writes it, hence the atomics.
        if (detached)
            ++late;
        return 0;
    }
    std::atomic<bool> detached{false};
    std::atomic<int> late{0};
};

TEST_F(CompositePreviewHandlerTest, ADetachedHandlerGetsNoFrameWhileFramesFlow)
{
    openComposite();
    std::atomic<bool> done{false};
    // Sends frames without pause, so that attaching and detaching below meet a preview call at
    // many different moments.
    std::thread engine([&] {
        while (!done)
            composite.preview(someFrame());
    });
    for (int i = 0; i < 200; ++i) {
        // A new handler on the stack for each round: it is destroyed at the end of the round, so
        // detachPreview must not return while a frame is still on its way to it.
        LateFrameCounter handler;
        composite.attachPreview(&handler);
        std::this_thread::yield();
        composite.detachPreview(&handler);
        // Set after the detach has returned. Frames that came before are allowed and not counted;
        // the yield that follows gives the engine a chance to deliver a late one.
        handler.detached = true;
        std::this_thread::yield();
        // An expectation and not an assertion: leaving the test here would destroy a thread that
        // was not joined, which ends the whole program.
        EXPECT_EQ(handler.late, 0);
    }
    // Must come before the join, or the engine's loop would never end.
    done = true;
    engine.join();
}

} // namespace
