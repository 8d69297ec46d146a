/*
 * Keeps a vector of title and expansion pairs whose length stays at EntryCount, which the index
 * checks rely on. Single texts change through setText, which tells the views and then emits
 * settingsChanged; the JSON and XML readers use the same route, entry by entry. Only
 * setWildcardData replaces everything at once, inside a model reset.
 */
#include "settings/WildcardSettings.h"

#include "settings/XmlNodes.h"

#include <algorithm>

WildcardSettings::WildcardSettings(QObject* parent) : QAbstractListModel(parent), m_entries(EntryCount) {}

WildcardSettings::~WildcardSettings() = default;

int WildcardSettings::rowCount(const QModelIndex& parent) const
{
    // Rows have no children: a view that asks for them must get none.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant WildcardSettings::data(const QModelIndex& index, int role) const
{
    if (!isEntry(index.row()))
        return {};
    const WildcardEntry& entry = m_entries[size_t(index.row())];
    if (role == TitleRole)
        return QString::fromStdString(entry.title);
    if (role == ExpansionRole)
        return QString::fromStdString(entry.expansion);
    return {};
}

QHash<int, QByteArray> WildcardSettings::roleNames() const
{
    static const QHash<int, QByteArray> names{{TitleRole, "title"}, {ExpansionRole, "expansion"}};
    return names;
}

void WildcardSettings::setWildcardData(const WildcardData& entries)
{
    beginResetModel();
    m_entries = entries;
    // Resized before the reset ends, so that views see six rows whatever length came in.
    m_entries.resize(EntryCount);
    endResetModel();
    emit settingsChanged();
}

bool WildcardSettings::writeJson(QJsonValue& out, QStringList& errors) const
{
    return toJsonValue(out, m_entries, errors);
}

bool WildcardSettings::readJson(const QJsonValue& in, QStringList& errors)
{
    WildcardData read;
    if (!fromJsonValue(in, read, errors))
        return false;
    // Two items set entries 0 and 1 and leave the other four as they were; of eight items the last
    // two are ignored. Each entry applied emits settingsChanged twice, once per text.
    const int applied = std::min(int(read.size()), int(m_entries.size()));
    for (int k = 0; k < applied; ++k) {
        setTitle(k, QString::fromStdString(read[size_t(k)].title));
        setExpansion(k, QString::fromStdString(read[size_t(k)].expansion));
    }
    return true;
}

void WildcardSettings::writeXml(pugi::xml_node element) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        pugi::xml_node node = xmlAddChild(element, "wildcard");
        // The position is written out because reading places an element by this number, not by its
        // order in the file.
        node.append_attribute("index") = std::to_string(i).c_str();
        xmlAddTextChild(node, "title", m_entries[i].title);
        xmlAddTextChild(node, "expansion", m_entries[i].expansion);
    }
}

void WildcardSettings::readXml(pugi::xml_node element)
{
    for (pugi::xml_node node : xmlChildren(element, "wildcard")) {
        // A missing attribute reads as an empty text, which like "-1" gives no number, so the
        // element is skipped.
        const std::optional<unsigned> index = xmlUInt(xmlAttribute(node, "index").value());
        if (!index || *index >= m_entries.size())
            continue;
        // An element without a "title" or "expansion" child sets that text to empty rather than
        // keeping the old one.
        setTitle(int(*index), xmlTrimmedQText(xmlChild(node, "title")));
        setExpansion(int(*index), xmlTrimmedQText(xmlChild(node, "expansion")));
    }
}

// The member pointer picks the text to change, and `role` must be the one under which data()
// returns that same text, or views would refresh the wrong one.
void WildcardSettings::setText(int index, std::string WildcardEntry::*field, const QString& text, int role)
{
    if (!isEntry(index))
        return;
    m_entries[size_t(index)].*field = text.toStdString();
    // Emitted after the text is stored, since slots read it back. The parameter hides the model's
    // index(), hence "this->".
    emit dataChanged(this->index(index), this->index(index), {role});
    emit settingsChanged();
}

void WildcardSettings::setTitle(int index, const QString& newTitle)
{
    setText(index, &WildcardEntry::title, newTitle, TitleRole);
}

void WildcardSettings::setExpansion(int index, const QString& newExpansion)
{
    setText(index, &WildcardEntry::expansion, newExpansion, ExpansionRole);
}

QString WildcardSettings::getExpansion(int index) const
{
    return isEntry(index) ? QString::fromStdString(m_entries[size_t(index)].expansion) : QString();
}
