/*
 * Sorts a source list on demand and forwards clicks and selection queries to it through Qt's
 * meta-object system, so a source needs no common base beyond QAbstractItemModel. Methods are
 * looked up by signature before they are invoked; a source lacking one yields a fallback answer or
 * ignores the click. onSourceModelChanged links the signals of each new source to the proxy's own.
 */
#include "qtui/ui/models/SortControllerProxyModel.h"

#include "qtui/ui/models/ListRoles.h"

#include <QMetaMethod>

namespace {

// Whether the source has a method of that signature, so that asking it logs nothing.
bool sourceHas(const QAbstractItemModel* source, const char* signature)
{
    // A null source counts as having no method, so callers may pass sourceModel() unchecked.
    return source && source->metaObject()->indexOfMethod(signature) >= 0;
}

int askInt(QAbstractItemModel* source, const char* slot, int fallback)
{
    int result = fallback;
    // The lookup needs the full signature, such as "numSelected()", while invokeMethod takes the
    // bare name. The direct connection makes the slot finish before result is returned.
    if (sourceHas(source, (slot + QByteArrayLiteral("()")).constData()))
        QMetaObject::invokeMethod(source, slot, Qt::DirectConnection, Q_RETURN_ARG(int, result));
    return result;
}

void tellSource(QAbstractItemModel* source, const char* slot, int row)
{
    if (sourceHas(source, (slot + QByteArrayLiteral("(int)")).constData()))
        QMetaObject::invokeMethod(source, slot, Qt::DirectConnection, Q_ARG(int, row));
}

// Links the source's parameterless signal of that name to the proxy's, when the source has one.
void relay(QAbstractItemModel* source, const char* signature, QObject* proxy, const QMetaMethod& target)
{
    // Needs a source that is not null, which onSourceModelChanged tests first.
    const QMetaObject* meta = source->metaObject();
    const int signal = meta->indexOfSignal(signature);
    if (signal >= 0)
        QObject::connect(source, meta->method(signal), proxy, target);
}

} // namespace

SortControllerProxyModel::SortControllerProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Keeps a row in its place when its data changes, until sortByRole is called.
    setDynamicSortFilter(false);
    setSortRole(ListRole::Name);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, &SortControllerProxyModel::onSourceModelChanged);
}

int SortControllerProxyModel::numSelected() const
{
    return askInt(sourceModel(), "numSelected", 0);
}

int SortControllerProxyModel::currentIndex() const
{
    const int row = askInt(sourceModel(), "currentIndex", -1);
    if (row < 0)
        return -1;
    // The source answers with its own row, which sorting may show elsewhere: source row 2 can be
    // proxy row 0.
    const QModelIndex proxied = mapFromSource(sourceModel()->index(row, 0));
    return proxied.isValid() ? proxied.row() : -1;
}

void SortControllerProxyModel::sortByRole(int role, Qt::SortOrder order)
{
    setSortRole(role);
    sort(0, order);
    // Sent after the sort, so handlers that read currentIndex map through the new order.
    emit sortingChanged();
}

int SortControllerProxyModel::sourceRow(int idx) const
{
    // A row outside the proxy maps to an invalid index, so the source is then told -1.
    return mapToSource(index(idx, 0)).row();
}

void SortControllerProxyModel::handleClickByIndex(int idx)
{
    tellSource(sourceModel(), "handleClickByIndex", sourceRow(idx));
}

void SortControllerProxyModel::handleDoubleClickByIndex(int idx)
{
    tellSource(sourceModel(), "handleDoubleClickByIndex", sourceRow(idx));
}

QString SortControllerProxyModel::currentText() const
{
    QString text;
    if (sourceHas(sourceModel(), "currentText()"))
        QMetaObject::invokeMethod(sourceModel(), "currentText", Qt::DirectConnection, Q_RETURN_ARG(QString, text));
    return text;
}

void SortControllerProxyModel::onSourceModelChanged()
{
    // Removed before being made again below; otherwise each change of source would add another
    // link and currentIndexChanged would be sent several times per change.
    disconnect(this, &SortControllerProxyModel::selectedChanged, this, &SortControllerProxyModel::currentIndexChanged);
    disconnect(this, &SortControllerProxyModel::sortingChanged, this, &SortControllerProxyModel::currentIndexChanged);
    if (QAbstractItemModel* source = sourceModel()) {
        const QMetaObject* meta = metaObject();
        relay(source, "selectedChanged()", this, meta->method(meta->indexOfSignal("selectedChanged()")));
        relay(source, "currentIndexChanged()", this, meta->method(meta->indexOfSignal("currentIndexChanged()")));
    }
    // The current item's proxy row depends on both the selection and the order, so either signal
    // also announces currentIndex.
    connect(this, &SortControllerProxyModel::selectedChanged, this, &SortControllerProxyModel::currentIndexChanged);
    connect(this, &SortControllerProxyModel::sortingChanged, this, &SortControllerProxyModel::currentIndexChanged);
}
