// The small objects a page declares for itself, in the state the page receives them: what a
// page's bindings read before anything was written.

#include "DeclaredType.h"
#include "GuiTestSupport.h"

#include "qtui/ui/edl/EDLEditor.h"
#include "qtui/ui/edl/EDLModel.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// One QML type and what it must read when fresh. The type name also becomes the name of the test,
// so it has to be unique among the cases.
struct CreatedCase {
    const char* type;
    // Expressions in the object's scope and what each reads.
    std::vector<std::pair<const char*, QVariant>> reads;
};

// A failed creation is recorded here but does not stop the test, so callers must check for null.
// The engine has to outlive the object returned.
std::unique_ptr<QObject> madeByAPage(QQmlEngine& engine, const char* type)
{
    QString errors;
    std::unique_ptr<QObject> object = declareType(engine, type, errors);
    EXPECT_TRUE(object) << errors.toStdString();
    return object;
}

class QmlCreatedObjectsTest : public ::testing::TestWithParam<CreatedCase> {};

TEST_P(QmlCreatedObjectsTest, APageReceivesTheObjectInItsStartingState)
{
    guiApp();
    QQmlEngine engine;
    std::unique_ptr<QObject> object = madeByAPage(engine, GetParam().type);
    ASSERT_TRUE(object);
    for (const auto& [expression, expected] : GetParam().reads) {
        // The object is the scope of the expression, so a bare name such as "duration" finds its
        // property, and calls and paths such as "model.rowCount()" work as they do in a binding.
        QQmlExpression read(qmlContext(object.get()), object.get(), expression);
        const QVariant value = read.evaluate();
        // Needed beside the comparison: a misspelt name gives an invalid value that reads as empty
        // text, which would match the expected empty file and filepath.
        EXPECT_FALSE(read.hasError()) << read.error().toString().toStdString();
        // Compared as text, so the number type QML returns does not matter, while false and 0
        // still differ.
        EXPECT_EQ(value.toString(), expected.toString()) << expression;
    }
}

// At timebase 30 the frames of a second run from 0 to 29, hence maxFrames 29.
INSTANTIATE_TEST_SUITE_P(
    Types, QmlCreatedObjectsTest,
    ::testing::Values(CreatedCase{"DurationTimecodeProxy",
                                  {{"duration", 0}, {"drop", false}, {"timebase", 30}, {"maxFrames", 29},
                                   {"full", "00:00:00:00"}}},
                      CreatedCase{"LoggerSettings",
                                  {{"showErrors", true},
                                   {"showWarnings", true},
                                   {"showInfoMessages", true},
                                   {"osdErrors", true},
                                   {"osdWarnings", false}}},
                      CreatedCase{"LutBurnSettings", {{"enabled", false}, {"file", ""}}},
                      CreatedCase{"EDLModel", {{"rowCount()", 0}}},
                      CreatedCase{"EDLEditor",
                                  {{"model.rowCount()", 0},
                                   {"selectedIndex", -1},
                                   {"canUndo", false},
                                   {"filepath", ""},
                                   {"dirtyState", false}}}),
    [](const ::testing::TestParamInfo<CreatedCase>& info) { return std::string(info.param.type); });

TEST(QmlCreatedEditListsTest, TheyStartAtThirtyFramesAndTheEditorOwnsItsList)
{
    guiApp();
    QQmlEngine engine;
    std::unique_ptr<QObject> model = madeByAPage(engine, "EDLModel");
    std::unique_ptr<QObject> editor = madeByAPage(engine, "EDLEditor");
    ASSERT_TRUE(model && editor);
    EXPECT_EQ(qobject_cast<EDLModel*>(model.get())->timebase(), 30u);
    // The list must be a child of the editor, which then deletes it; a page or test must not
    // delete it separately.
    EDLModel* own = qobject_cast<EDLEditor*>(editor.get())->model();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->timebase(), 30u);
    EXPECT_EQ(own->parent(), editor.get());
}

} // namespace
