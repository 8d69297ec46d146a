/*
 * Passes a page's sort requests to the attached sort proxy and reports that model's state back.
 * Key and order live in the model alone: each reading asks it afresh, and each sorting slot ends
 * in its sortByRole(). The slots emit nothing themselves; optionsChanged follows the model's
 * sortingChanged, so a re-sort made elsewhere reaches the page too. setModelProxy() has to come
 * first, as requests are dropped while sorter() is null.
 */
#include "qtui/ProxySortingMode.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/SortControllerProxyModel.h"

namespace {

Qt::SortOrder orderOf(bool desc) { return desc ? Qt::DescendingOrder : Qt::AscendingOrder; }

} // namespace

ProxySortingMode::ProxySortingMode(QObject* parent) : QObject(parent) {}

void ProxySortingMode::setModelProxy(QObject* model)
{
    // Must run before m_object is replaced, since sorter() reads it. Otherwise the former model
    // would go on triggering optionsChanged, and setting the same model twice would leave two
    // connections.
    if (SortControllerProxyModel* old = sorter())
        disconnect(old, &SortControllerProxyModel::sortingChanged, this, &ProxySortingMode::optionsChanged);
    m_object = model;
    if (SortControllerProxyModel* now = sorter())
        connect(now, &SortControllerProxyModel::sortingChanged, this, &ProxySortingMode::optionsChanged);
    emit modelProxyChanged();
    // Every reading comes from the model, so a new one can change them all without having sorted
    // anything.
    emit optionsChanged();
}

// Null when nothing is set, when the object is of another class, or when it has been destroyed, as
// QPointer then clears itself. Asking on each call avoids keeping a stale pointer.
SortControllerProxyModel* ProxySortingMode::sorter() const
{
    return qobject_cast<SortControllerProxyModel*>(m_object.data());
}

bool ProxySortingMode::desc() const
{
    const SortControllerProxyModel* model = sorter();
    return model && model->sortOrder() == Qt::DescendingOrder;
}

bool ProxySortingMode::sortedBy(int role) const
{
    const SortControllerProxyModel* model = sorter();
    return model && model->sortRole() == role;
}

// Hands the model its own order back, so a new key chosen while sorting descending is sorted
// descending too.
void ProxySortingMode::sortBy(int role)
{
    if (SortControllerProxyModel* model = sorter())
        model->sortByRole(role, model->sortOrder());
}

void ProxySortingMode::sortBy(int role, Qt::SortOrder order)
{
    if (SortControllerProxyModel* model = sorter())
        model->sortByRole(role, order);
}

void ProxySortingMode::changeOrder()
{
    // Ascending makes the test true and so asks for descending; descending makes it false and asks
    // for ascending.
    if (SortControllerProxyModel* model = sorter())
        model->sortByRole(model->sortRole(), orderOf(model->sortOrder() != Qt::DescendingOrder));
}

// A by...() test and its sortBy...() slot must use the same role, or a column would not show as
// the key after a tap. Some names differ from their role: frame rate uses Fps and PPsF uses Psf.
bool ProxySortingMode::byName() const { return sortedBy(ListRole::Name); }
bool ProxySortingMode::byStart() const { return sortedBy(ListRole::Start); }
bool ProxySortingMode::byDuration() const { return sortedBy(ListRole::Duration); }
bool ProxySortingMode::byCodec() const { return sortedBy(ListRole::Codec); }
bool ProxySortingMode::byWrapper() const { return sortedBy(ListRole::Wrapper); }
bool ProxySortingMode::byQuality() const { return sortedBy(ListRole::Quality); }
bool ProxySortingMode::byResolution() const { return sortedBy(ListRole::Resolution); }
bool ProxySortingMode::byFrameRate() const { return sortedBy(ListRole::Fps); }
bool ProxySortingMode::byAudio() const { return sortedBy(ListRole::AudioChannels); }
bool ProxySortingMode::byDateCreated() const { return sortedBy(ListRole::DateCreated); }
bool ProxySortingMode::byDateModified() const { return sortedBy(ListRole::DateModified); }
bool ProxySortingMode::byPPsF() const { return sortedBy(ListRole::Psf); }
bool ProxySortingMode::byDrop() const { return sortedBy(ListRole::DropFrame); }

void ProxySortingMode::sortByName() { sortBy(ListRole::Name); }
void ProxySortingMode::sortByName(bool desc) { sortBy(ListRole::Name, orderOf(desc)); }
void ProxySortingMode::sortByStart() { sortBy(ListRole::Start); }
void ProxySortingMode::sortByDuration() { sortBy(ListRole::Duration); }
void ProxySortingMode::sortByCodec() { sortBy(ListRole::Codec); }
void ProxySortingMode::sortByWrapper() { sortBy(ListRole::Wrapper); }
void ProxySortingMode::sortByQuality() { sortBy(ListRole::Quality); }
void ProxySortingMode::sortByResolution() { sortBy(ListRole::Resolution); }
void ProxySortingMode::sortByFrameRate() { sortBy(ListRole::Fps); }
void ProxySortingMode::sortByAudio() { sortBy(ListRole::AudioChannels); }
void ProxySortingMode::sortByDateCreated() { sortBy(ListRole::DateCreated); }
void ProxySortingMode::sortByDateCreated(bool desc) { sortBy(ListRole::DateCreated, orderOf(desc)); }
void ProxySortingMode::sortByDateModified() { sortBy(ListRole::DateModified); }
void ProxySortingMode::sortByDateModified(bool desc) { sortBy(ListRole::DateModified, orderOf(desc)); }
void ProxySortingMode::sortByPPsF() { sortBy(ListRole::Psf); }
void ProxySortingMode::sortByDrop() { sortBy(ListRole::DropFrame); }

void ProxySortingMode::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxySortingMode>("ProxySortingMode");
}
