/*
 * One implementation serves all the lists: the ConversionList passed by a subclass selects both
 * the rows and the stored value. No copy of the current element is kept, so each read goes to the
 * shared preferences. A change made through setCurrentElement is stored first and then signalled,
 * and that signal can drive safeClear in another list.
 */
#include "qtui/ui/preferences/ConversionModels.h"

#include "qtui/ui/QmlModule.h"

BaseConversionModel::BaseConversionModel(ConversionList list, QObject* parent)
    : QAbstractListModel(parent), m_list(list)
{
}

int BaseConversionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(conversionRows(m_list).size());
}

QVariant BaseConversionModel::data(const QModelIndex& index, int role) const
{
    const auto rows = conversionRows(m_list);
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= rows.size())
        return {};
    const ConversionRow& row = rows[size_t(index.row())];
    switch (role) {
    case NameRole:
        return QString::fromLatin1(row.name);
    case SubnameRole:
        return QString::fromLatin1(row.subname);
    case ElementRole:
        return row.element;
    default:
        return {};
    }
}

QHash<int, QByteArray> BaseConversionModel::roleNames() const
{
    static const QHash<int, QByteArray> roles{{NameRole, "name"}, {SubnameRole, "subname"}, {ElementRole, "element"}};
    return roles;
}

int BaseConversionModel::currentElement() const
{
    return currentConversion(m_list);
}

void BaseConversionModel::setCurrentElement(int element)
{
    // Also keeps safeClear silent on a list that already stands at its first row.
    if (element == currentElement())
        return;
    setCurrentConversion(m_list, element);
    emit currentElementChanged(element);
}

int BaseConversionModel::defaultElement() const
{
    // Needs a list with at least one row, as front() has no result for an empty one.
    return conversionRows(m_list).front().element;
}

void BaseConversionModel::safeClear(int element)
{
    // Compares with this list's own first code, not the sender's, so lists connected this way must
    // share that code.
    if (element != defaultElement())
        setCurrentElement(defaultElement());
}

void BaseConversionModel::registerQmlTypes(const QmlModule& module)
{
    module.uncreatable<BaseConversionModel>("BaseConversionModel");
}
