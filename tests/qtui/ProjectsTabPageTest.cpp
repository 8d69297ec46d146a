// The project manager's templates tab as the operator uses it: a file-name template typed and
// completed with a wildcard button for each encoder, saved, reaches the encoder's name
// templates and the project file.

#include "ChannelPageRig.h"

#include "qtui/TabController.h"
#include "settings/NameTemplateSettings.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ProjectsTabPageTest : public ::testing::Test, protected ChannelPageRig {
protected:
    // Each step needs the page the previous one opened; && stops at the first that fails. Tab 0 of
    // the project manager is opened first, then the tab1 inside it is tapped.
    bool openTab()
    {
        return page.load(ui) && ui.projectManagerView()->open(0) && page.showsItem("tab1") && page.tap("tab1") &&
               page.showsItem("Projects");
    }
    // A tap in the field, then its text replaced by typing.
    bool typeInto(const QString& field, const QString& text) const
    {
        if (!page.tap(field))
            return false;
        // With everything selected, the first key replaces the old text. Keys go to the window, so
        // the field must already have been tapped, and toLatin1() limits the text to Latin-1
        // characters.
        QTest::keySequence(page.view.get(), QKeySequence::SelectAll);
        for (const QChar key : text)
            QTest::keyClick(page.view.get(), key.toLatin1());
        return true;
    }
    // Reads the project file afresh on each call, so it can be polled.
    QJsonArray storedTemplates() const { return projectFile()["nameTemplates"].toArray(); }
};

} // namespace

TEST_F(ProjectsTabPageTest, TemplatesTypedAndSavedReachTheProjectFile)
{
    addChannel();
    ProjectSettings& project = *channel->projectSettingsObject();
    ASSERT_EQ(project.numNameTemplates(), 2u);
    const QString proxyName = project.nameTemplates(1)->fileName();
    ASSERT_TRUE(openTab());

    const struct {
        const char* encoderButton;
        const char* typed;
        const char* wildcard;
        const char* expected;
    } cases[] = {
        {"projectsEncoder_0", "take_", "projectsWildcard_%P", "take_%P"},
        {"projectsEncoder_1", "proxy_", "projectsWildcard_%E", "proxy_%E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoderButton);
        ASSERT_TRUE(page.tap(c.encoderButton));
        ASSERT_TRUE(typeInto("projectsFileNameTemplate", c.typed));
        // The wildcard lands after the typed text: "take_" and the %P button give "take_%P".
        ASSERT_TRUE(page.tap(c.wildcard));
        EXPECT_EQ(page.item("projectsFileNameTemplate")->property("text").toString(), c.expected);
        // c is a reference into cases, so comparing addresses picks out the first round, when the
        // second encoder's template must still be the old one.
        if (&c == &cases[0]) {
            EXPECT_EQ(project.nameTemplates(1)->fileName(), proxyName) << "nothing is stored before save";
        }
        ASSERT_TRUE(page.tap("projectsSaveButton"));
    }
    EXPECT_EQ(project.nameTemplates(0)->fileName(), "take_%P");
    EXPECT_EQ(project.nameTemplates(1)->fileName(), "proxy_%E");
    // The file is written while events are processed, hence the wait. The second encoder was saved
    // last, so its name is the one to wait for.
    ASSERT_TRUE(processUntil([&] { return storedTemplates()[1].toObject()["fileName"].toString() == "proxy_%E"; }));
    EXPECT_EQ(storedTemplates()[0].toObject()["fileName"].toString(), "take_%P");

    // Shared templates: the page edits the first encoder's, whichever was chosen.
    ASSERT_TRUE(page.tap("projectsSameTemplatesSwitch"));
    EXPECT_TRUE(project.sameTemplatesForAllEncoders());
    // The second encoder was chosen last and the field read "proxy_%E"; the switch brings back the
    // first encoder's text.
    EXPECT_EQ(page.item("projectsFileNameTemplate")->property("text").toString(), "take_%P");
    EXPECT_FALSE(page.item("projectsEncoder_1")->isEnabled());
    // Closing the page before reading the warnings also catches those raised while it is torn
    // down.
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(ProjectsTabPageTest, AOneEncoderProjectOffersItsOneEncoder)
{
    // Set before the channel is added; the project then has one name template, not two as in the
    // test above.
    setSyscfg(kSyscfg8Inputs);
    addChannel();
    ASSERT_EQ(channel->projectSettingsObject()->numNameTemplates(), 1u);
    ASSERT_TRUE(openTab());
    EXPECT_NE(page.item("projectsEncoder_0"), nullptr);
    // The second button is absent here, not just disabled as with shared templates.
    EXPECT_EQ(page.item("projectsEncoder_1"), nullptr);
    ASSERT_TRUE(typeInto("projectsTapeIdTemplate", "roll_"));
    ASSERT_TRUE(page.tap("projectsWildcard_%I"));
    ASSERT_TRUE(page.tap("projectsSaveButton"));
    EXPECT_EQ(channel->projectSettingsObject()->nameTemplates(0)->tapeId(), "roll_%I");
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(ProjectsTabPageTest, OpensWithoutAChannel)
{
    ASSERT_TRUE(openTab());
    // With no channel added, the page still opens but offers no saving.
    EXPECT_FALSE(page.item("projectsSaveButton")->isEnabled());
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}
