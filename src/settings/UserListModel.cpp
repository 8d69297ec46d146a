/*
 * Holds the names as a string list and the current entry as a bare index beside it, and tells
 * attached views of each change to the rows. Deleting and sorting move names to other rows, so
 * both remember the current name first and look up its new index afterwards. Project XML and user
 * list files share one pair of entry routines, which work on whatever parent element they are
 * given.
 */
#include "settings/UserListModel.h"

#include "settings/ListRows.h"
#include "settings/TextLines.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "base/TessarayDbg.h"

#include <algorithm>

UserListModel::UserListModel(QObject* parent) : QAbstractListModel(parent) {}

UserListModel::~UserListModel() = default;

int UserListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children: a view that asks for them must get none.
    return parent.isValid() ? 0 : count();
}

QVariant UserListModel::data(const QModelIndex& index, int role) const
{
    if (role != NameRole || !isRow(index.row()))
        return {};
    return m_names[index.row()];
}

QHash<int, QByteArray> UserListModel::roleNames() const
{
    return {{NameRole, "name"}};
}

void UserListModel::setCurrentIndex(int index)
{
    if (index == m_currentIndex)
        return;
    m_currentIndex = index;
    emit currentIndexChanged();
}

int UserListModel::indexOf(const QString& name, int fallback) const
{
    const int found = m_names.indexOf(name);
    return found < 0 ? fallback : found;
}

bool UserListModel::writeJson(QJsonValue& out, QStringList& errors) const
{
    return writeAttributes(out, *this, errors);
}

bool UserListModel::readJson(const QJsonValue& in, QStringList& errors)
{
    beginResetModel();
    const bool ok = readAttributes(in, *this, errors);
    // The reset is closed whether or not the read succeeded, because a view stays in the reset
    // until it is told of the end.
    endResetModel();
    return ok;
}

void UserListModel::writeXmlEntries(pugi::xml_node element) const
{
    for (int i = 0; i < count(); ++i) {
        pugi::xml_node node = xmlAddTextChild(element, "user_name", m_names[i].toStdString());
        // Each entry carries the attribute; it is "true" for one at most, and for none when the
        // current index lies outside the list.
        node.append_attribute("current") = xmlBoolText(i == m_currentIndex);
    }
}

void UserListModel::readXmlEntries(pugi::xml_node element)
{
    beginResetModel();
    m_names.clear();
    for (pugi::xml_node node : xmlChildren(element, "user_name")) {
        // The name is appended before its mark is tested, so count() - 1 is its own row: a mark on
        // the second entry gives 2 - 1 = 1. Without any mark the index stays as it was.
        m_names << xmlTrimmedQText(node);
        // Several entries may claim to be current; the last one wins.
        if (xmlBool(xmlAttribute(node, "current").value()))
            setCurrentIndex(count() - 1);
    }
    endResetModel();
}

void UserListModel::addUser(const QString& newUser)
{
    if (m_names.contains(newUser))
        return;
    beginInsertRows(QModelIndex(), count(), count());
    m_names << newUser;
    endInsertRows();
}

QString UserListModel::name(int idx) const
{
    return isRow(idx) ? m_names[idx] : QString();
}

void UserListModel::renameUser(int idx, const QString& newName)
{
    if (!isRow(idx))
        return;
    m_names[idx] = newName;
    // An empty role list tells views that any role may have changed.
    emit dataChanged(index(idx), index(idx), {});
}

void UserListModel::deleteUser(int idx)
{
    if (!isRow(idx))
        return;
    // Must be read before the row goes. With Ann, Bob, Cid and Cid current at 2, deleting row 0
    // finds Cid at 1. If the current name itself goes and no equal one remains, the index becomes
    // 0, also in an emptied list.
    const QString current = currentName();
    beginRemoveRows(QModelIndex(), idx, idx);
    m_names.removeAt(idx);
    endRemoveRows();
    setCurrentIndex(indexOf(current, 0));
}

void UserListModel::sort()
{
    const QString current = currentName();
    // QString's "<" compares character codes, not a language's order, so "Zoe" comes before "ann".
    std::sort(m_names.begin(), m_names.end());
    // The fallback keeps an index that pointed outside the list, whose name read as empty, where
    // it was.
    setCurrentIndex(indexOf(current, m_currentIndex));
    if (!m_names.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {});
}

void UserListModel::swap(int firstIndex, int secondIndex)
{
    swapListRows(*this, m_names, firstIndex, secondIndex, m_currentIndex, [this](int index) {
        m_currentIndex = index;
        emit currentIndexChanged();
    });
}

void UserListModel::loadFromFile(const QString& filepath)
{
    if (filepath.endsWith(QLatin1String(".txt"))) {
        const std::optional<QStringList> names = readNonEmptyTextLines(filepath);
        if (!names)
            return;
        beginResetModel();
        m_names = *names;
        // Set after the names, so that a listener reading currentName gets it from the new list.
        setCurrentIndex(0);
        endResetModel();
        return;
    }
    XmlDocument document;
    if (!document.loadFile(filepath)) {
        TSY_LOG("Can't read user list file %s", filepath.toUtf8().constData());
        return;
    }
    // A file that parses but lacks this path yields an empty node, and the list is then emptied.
    readXmlEntries(xmlPath(document.root(), "tessaray/user_list"));
}

bool UserListModel::saveToFile(const QString& filepath) const
{
    // "crew" is written to "crew.xml" and "crew.txt" to "crew.txt.xml".
    const QString path = filepath.endsWith(QLatin1String(".xml")) ? filepath : filepath + QLatin1String(".xml");
    XmlDocument document;
    writeXmlEntries(xmlAddChild(document.addTopElement("tessaray"), "user_list"));
    return document.saveFile(path);
}
