/*
 * Applies two stored switches to a window and builds the support, version and address texts. The
 * window itself holds the live state: the getters read its flags and cursor, and no copy is kept.
 * The setters store the preference first and then change the window, so the stored frame switch
 * can differ from the frame shown.
 */
#include "qtui/DebugManager.h"

#include "base/SystemInfo.h"
#include "utils/Prefs.h"

#include <QCursor>
#include <QWindow>

namespace {

const QString kDebugGroup = QStringLiteral("debug/");
constexpr const char* kWindowKey = "window";
constexpr const char* kMouseKey = "mouse";

// The main window's size in either mode: the panel's width plus one pixel.
constexpr int kWindowWidth = 1025;
constexpr int kWindowHeight = 600;

// The maker's support line, placed between the word "Support" and the version.
constexpr const char* kSupportContact = ": +1 555 0100, +44 20 7946 0100, support@tessaray.example  ";

constexpr int kVersionMajor = 5;
constexpr int kVersionMinor = 20;
constexpr int kVersionBuild = 20164;
constexpr const char* kVersionConfiguration = "Release";

bool readDebugSwitch(const char* name)
{
    return openPrefsIni()->value(prefixedKey(kDebugGroup, name), false).toBool();
}

void writeDebugSwitch(const char* name, bool value)
{
    openPrefsIni()->setValue(prefixedKey(kDebugGroup, name), value);
}

// Emits nothing, so its callers announce the change; applyWindowMode() announces its own.
void applyCursor(QWindow& window, bool visible)
{
    window.setCursor(visible ? Qt::ArrowCursor : Qt::BlankCursor);
}

} // namespace

DebugManager::DebugManager(QWindow* window) : m_window(window)
{
    // The stored values go through the apply helpers and not the setters, so starting up does not
    // write them back.
    applyWindowMode(readDebugSwitch(kWindowKey));
    applyCursor(*m_window, readDebugSwitch(kMouseKey));
    emit mouseChanged();
}

bool DebugManager::mouse() const
{
    // A cursor of any shape but the blank one counts as shown.
    return m_window->cursor().shape() != Qt::BlankCursor;
}

void DebugManager::setMouse(bool visible)
{
    writeDebugSwitch(kMouseKey, visible);
    applyCursor(*m_window, visible);
    emit mouseChanged();
}

bool DebugManager::windowMode() const
{
    return !m_window->flags().testFlag(Qt::FramelessWindowHint);
}

void DebugManager::setWindowMode(bool enabled, bool changedFlags)
{
    writeDebugSwitch(kWindowKey, enabled);
    // When this is skipped, the window keeps its frame, no signal is sent and windowMode() still
    // gives the old answer.
    if (changedFlags)
        applyWindowMode(enabled);
}

void DebugManager::applyWindowMode(bool framed)
{
    Qt::WindowFlags flags = m_window->flags();
    // The flag means the absence of a frame, so the switch is inverted; the window's other flags
    // are kept.
    flags.setFlag(Qt::FramelessWindowHint, !framed);
    m_window->setFlags(flags);
    m_window->resize(kWindowWidth, kWindowHeight);
    // This places the outer frame, not the content, so a title bar starts at the corner instead of
    // above it.
    m_window->setFramePosition(QPoint(0, 0));
    emit windowModeChanged();
}

QString DebugManager::support() const
{
    // Just the first word is translated; the contact line and the version read the same in each
    // language.
    return tr("Support") + QString::fromUtf8(kSupportContact) + versionText();
}

QString versionText()
{
    // The minor number is padded to two digits, so 3 would be shown as 5.03.
    return QString::asprintf("Version %d.%02d build %d %s", kVersionMajor, kVersionMinor, kVersionBuild,
                             kVersionConfiguration);
}

QString DebugManager::ipInfo() const
{
    QStringList addresses;
    for (const std::string& address : localIpv4Addresses())
        addresses << QString::fromStdString(address);
    return ipInfoText(addresses);
}

bool DebugManager::isVl2() const
{
    return is6700KCpu();
}

QString ipInfoText(const QStringList& addresses)
{
    // The early return drops the label too, so no bare " IP " is shown.
    if (addresses.isEmpty())
        return {};
    QString text = QStringLiteral(" IP ");
    for (const QString& address : addresses)
        text += address + QStringLiteral("  ");
    return text;
}
