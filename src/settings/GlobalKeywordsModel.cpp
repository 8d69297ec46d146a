/*
 * Holds the keyword rows in one vector and tells attached views about changes. Rows are addressed
 * by position, and methods that take one check it with isRow, so a position outside the list
 * changes nothing or gives an empty answer. Editing methods announce their own row or data
 * changes, whereas JSON reading fills the vector inside a model reset. The mode decides whether
 * resetToDefaults refills the list or leaves it.
 */
#include "settings/GlobalKeywordsModel.h"

#include <algorithm>

namespace {

const char* const kBuiltInKeywords[] = {
    "%P (Project Name)", "%S (Scene Name)",   "%u (Sub-scene Name)", "%I (Input Name)",   "%i (Input Label)",
    "%1 (User list 1)",  "%2 (User list 2)",  "%3 (User list 3)",    "%E (Encoder Name)",
};

} // namespace

// The mode stays 0 here, so the list is empty at first but a later resetToDefaults gives it the
// built-in keywords.
GlobalKeywordsModel::GlobalKeywordsModel() = default;

GlobalKeywordsModel::GlobalKeywordsModel(int mode, QObject* parent) : QAbstractListModel(parent), m_mode(mode)
{
    resetToDefaults();
}

GlobalKeywordsModel::~GlobalKeywordsModel() = default;

int GlobalKeywordsModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children: a view that asks for them must get none.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant GlobalKeywordsModel::data(const QModelIndex& index, int role) const
{
    if (!isRow(index.row()))
        return {};
    const KeywordEntry& entry = m_entries[size_t(index.row())];
    if (role == ItemSelectedRole)
        return entry.selected;
    if (role == KeywordRole)
        return entry.keyword;
    return {};
}

bool GlobalKeywordsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!isRow(index.row()))
        return false;
    KeywordEntry& entry = m_entries[size_t(index.row())];
    if (role == ItemSelectedRole)
        entry.selected = value.toBool();
    else if (role == KeywordRole)
        entry.keyword = value.toString();
    else
        return false;
    emit dataChanged(index, index, {role});
    return true;
}

QHash<int, QByteArray> GlobalKeywordsModel::roleNames() const
{
    return {{ItemSelectedRole, "itemSelected"}, {KeywordRole, "keyword"}};
}

bool GlobalKeywordsModel::resetToDefaults()
{
    // For a user list this counts as success although nothing changes, which lets a failed read
    // report true.
    if (m_mode == UserListMode)
        return true;
    clear();
    for (const char* keyword : kBuiltInKeywords)
        addItem(QString::fromLatin1(keyword), false);
    return true;
}

QStringList GlobalKeywordsModel::selectedKeywords() const
{
    QStringList keywords;
    for (const KeywordEntry& entry : m_entries) {
        if (entry.selected)
            keywords << entry.keyword;
    }
    return keywords;
}

void GlobalKeywordsModel::clear()
{
    // Without this an empty list would announce the removal of rows 0 to -1, a range Qt does not
    // accept.
    if (m_entries.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    m_entries.clear();
    endRemoveRows();
}

bool GlobalKeywordsModel::writeJson(QJsonValue& out, QStringList& errors) const
{
    return JsonAttributeWriter::writeGlobalKeywords(*this, out, errors);
}

bool GlobalKeywordsModel::readJson(const QJsonValue& in, QStringList& errors)
{
    return JsonAttributeReader::readGlobalKeywordsModel(in, *this, errors);
}

bool JsonAttributeWriter::writeGlobalKeywords(const GlobalKeywordsModel& list, QJsonValue& out, QStringList& errors)
{
    return writeAttributes(out, list, errors);
}

bool JsonAttributeReader::readGlobalKeywords(const QJsonValue& value, GlobalKeywordsModel& list, QStringList& errors)
{
    return readAttributes(value, list, errors);
}

bool JsonAttributeReader::readGlobalKeywordsModel(const QJsonValue& value, GlobalKeywordsModel& list,
                                                  QStringList& errors)
{
    // Reading writes the entries without row signals, so the reset makes views fetch the whole
    // list again.
    list.beginResetModel();
    bool ok = readGlobalKeywords(value, list, errors);
    if (!ok)
        ok = list.resetToDefaults();
    list.endResetModel();
    return ok;
}

void GlobalKeywordsModel::addItem(const QString& key, bool selected)
{
    // A repeat is dropped together with its flag: adding an existing keyword as selected does not
    // select it.
    const bool present = std::any_of(m_entries.begin(), m_entries.end(),
                                     [&](const KeywordEntry& entry) { return entry.keyword == key; });
    if (present)
        return;
    // The first and last new row are the same, the old row count: with nine entries the new one
    // becomes row 9.
    beginInsertRows(QModelIndex(), rowCount(), rowCount());
    m_entries.push_back({selected, key});
    endInsertRows();
}

void GlobalKeywordsModel::addItem(const QString& key)
{
    addItem(key, false);
}

void GlobalKeywordsModel::removeItem(int index)
{
    if (!isRow(index))
        return;
    beginRemoveRows(QModelIndex(), index, index);
    m_entries.erase(m_entries.begin() + index);
    endRemoveRows();
}

void GlobalKeywordsModel::rename(const QString& str, int idx)
{
    if (!isRow(idx))
        return;
    m_entries[size_t(idx)].keyword = str;
    emit dataChanged(index(idx), index(idx), {KeywordRole});
}

QString GlobalKeywordsModel::keyword(int idx) const
{
    return isRow(idx) ? m_entries[size_t(idx)].keyword : QString();
}

void GlobalKeywordsModel::sort()
{
    if (m_entries.empty())
        return;
    // QString orders by UTF-16 code unit, so "Zoo" comes before "apple".
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const KeywordEntry& a, const KeywordEntry& b) { return a.keyword < b.keyword; });
    // An empty role list tells views that both the text and the flag of a row may have changed.
    emit dataChanged(index(0), index(rowCount() - 1), {});
}
