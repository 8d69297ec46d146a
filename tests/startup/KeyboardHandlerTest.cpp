/*
 * Sends key events through the keyboard handler to a real window and checks what arrives there.
 * The fixture shows the window and waits for it to get the focus before a test begins. The window
 * notes presses and releases in order, and each test compares the whole list, so a missing, extra
 * or swapped event fails it.
 */
#include "startup/KeyboardHandler.h"

#include "../support/QtApplication.h"
#include "../support/Waiting.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct SeenKey {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    // Compares all four fields, which lets whole lists be compared with one EXPECT_EQ.
    bool operator==(const SeenKey&) const = default;
};

// A window with the focus that notes every key event it receives.
class KeyWindow : public QWindow {
public:
    std::vector<SeenKey> seen;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            EXPECT_FALSE(key->isAutoRepeat());
            EXPECT_EQ(key->count(), 1);
            seen.push_back({key->type(), key->key(), key->modifiers(), key->text()});
        }
        return QWindow::event(event);
    }
};

class KeyboardHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureQtApplication<QGuiApplication>();
        window = std::make_unique<KeyWindow>();
        window->show();
        window->requestActivate();
        // Activation arrives as an event from the window system, so events have to be processed
        // until the focus is there. If it never comes, the assertion keeps the test body from
        // running.
        ASSERT_TRUE(spinUntil([this] {
            QCoreApplication::processEvents();
            return QGuiApplication::focusWindow() == window.get();
        }));
    }
    std::unique_ptr<KeyWindow> window; // made once the application exists
    // Built with the fixture, so before SetUp has made sure of the application.
    KeyboardHandler keyboard;
};

TEST_F(KeyboardHandlerTest, AClickIsAPressThenAReleaseWithTheSameModifiersAndText)
{
    keyboard.click(Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    const std::vector<SeenKey> expected = {{QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A"},
                                           {QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, "A"}};
    EXPECT_EQ(window->seen, expected);
}

TEST_F(KeyboardHandlerTest, WithoutModifiersTheHeldOnesAreUsed)
{
    keyboard.click(Qt::Key_Return);
    keyboard.press(Qt::Key_Space, QStringLiteral(" "));
    // Read from Qt instead of taken as none, so a key held on the desktop during the run doesn't
    // matter.
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    const std::vector<SeenKey> expected = {{QEvent::KeyPress, Qt::Key_Return, held, ""},
                                           {QEvent::KeyRelease, Qt::Key_Return, held, ""},
                                           {QEvent::KeyPress, Qt::Key_Space, held, " "}};
    EXPECT_EQ(window->seen, expected);
}

} // namespace
