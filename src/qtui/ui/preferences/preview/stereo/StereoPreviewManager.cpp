/*
 * Keeps the stereo settings and the two eyes' preview managers, and turns a change of them into
 * dataChanged. Mode and convergence go through keep, which also writes the preference, while both
 * eye setters go through replaceEye, which moves the signal connections to the new manager.
 */
#include "qtui/ui/preferences/preview/stereo/StereoPreviewManager.h"

#include "qtui/ui/QmlModule.h"
#include "utils/Prefs.h"

namespace {

constexpr const char* kModeKey = "stereo_mode";
constexpr const char* kConvergenceKey = "stereo_convergence";

} // namespace

// The default managers are children of this object and are deleted with it; m_left and m_right
// only point at whichever manager is in use.
StereoPreviewManager::StereoPreviewManager(QObject* parent)
    : QObject(parent), m_ownLeft(new PreviewManager(this)), m_ownRight(new PreviewManager(this)), m_left(m_ownLeft),
      m_right(m_ownRight)
{
    connect(m_ownLeft, &PreviewManager::dataChanged, this, &StereoPreviewManager::dataChanged);
    connect(m_ownRight, &PreviewManager::dataChanged, this, &StereoPreviewManager::dataChanged);
    // The fields are set directly rather than through keep, so reading the preferences neither
    // writes them back nor emits a signal.
    m_mode = StereoMode(readPrefsInt(kModeKey, Default));
    m_convergence = readPrefsInt(kConvergenceKey, 0);
}

void StereoPreviewManager::setMode(StereoMode mode) { keep(m_mode, mode, kModeKey); }

void StereoPreviewManager::setConvergence(int convergence) { keep(m_convergence, convergence, kConvergenceKey); }

template <class T>
void StereoPreviewManager::keep(T& field, T value, const char* key)
{
    // Setting the value already held writes nothing and emits nothing, which also stops two-way
    // QML bindings from circling.
    if (field == value)
        return;
    // The field changes before the signal, so a listener that reads the property gets the new
    // value.
    field = value;
    writePrefsInt(key, int32_t(value));
    emit dataChanged();
}

void StereoPreviewManager::setLeftPreview(PreviewManager* manager) { replaceEye(m_left, m_ownLeft, manager); }

void StereoPreviewManager::setRightPreview(PreviewManager* manager) { replaceEye(m_right, m_ownRight, manager); }

void StereoPreviewManager::replaceEye(QPointer<PreviewManager>& current, PreviewManager* own,
                                      PreviewManager* manager)
{
    // Null becomes the own manager before the comparison, so passing null while the own one is in
    // use changes nothing.
    if (!manager)
        manager = own;
    if (current == manager)
        return;
    // This drops the destroyed handler as well, so the later destruction of a replaced manager
    // cannot reset the eye.
    if (current)
        disconnect(current, nullptr, this, nullptr);
    current = manager;
    connect(manager, &PreviewManager::dataChanged, this, &StereoPreviewManager::dataChanged);
    if (manager != own) {
        // A page's manager may go before this one: the eye then shows through the own one again.
        connect(manager, &QObject::destroyed, this, [this, &current, own] {
            current = own;
            emit dataChanged();
        });
    }
    emit dataChanged();
}

void StereoPreviewManager::registerQmlType(const QmlModule& module)
{
    module.creatable<StereoPreviewManager>("StereoPreviewManager");
}
