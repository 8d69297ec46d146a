#pragma once
// A fixed list of six wildcards, each a title (the label of its keyboard button) and an
// expansion (the text that replaces its marker in file-name templates). A project's list
// serves the markers "%4" to "%9", the global list "%A", "%B", "%F", "%J", "%K" and "%L".
// Every change emits settingsChanged, also when a text is set to the value it had.
//
// JSON form: [{"title": "...", "expansion": "..."}, ...], both keys required; the whole
// array is read before any entry changes. XML form: one element per entry,
//   <wildcard index="0"><title>...</title><expansion>...</expansion></wildcard>

#include "settings/JsonContainers.h"

#include <pugixml.hpp>

#include <QAbstractListModel>

#include <string>
#include <vector>

struct WildcardEntry {
    std::string title;     // UTF-8
    std::string expansion; // UTF-8, used by the template expansion as it is

    bool operator==(const WildcardEntry&) const = default;

    template <class V>
    void visitAttributes(V& v)
    {
        v.requiredAttribute("title", title);
        v.requiredAttribute("expansion", expansion);
    }
};
using WildcardData = std::vector<WildcardEntry>;
Q_DECLARE_METATYPE(WildcardData)

class WildcardSettings : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(WildcardData data READ wildcardData WRITE setWildcardData NOTIFY settingsChanged)

public:
    static constexpr int TitleRole = Qt::UserRole + 1;
    static constexpr int ExpansionRole = Qt::UserRole + 37;
    static constexpr int EntryCount = 6;

    // Six entries with empty texts.
    explicit WildcardSettings(QObject* parent = nullptr);
    ~WildcardSettings() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const WildcardData& wildcardData() const { return m_entries; }
    // Copies all entries inside a model reset, then emits settingsChanged. The list keeps
    // six entries: surplus ones are dropped, missing ones are empty.
    void setWildcardData(const WildcardData& entries);

    bool writeJson(QJsonValue& out, QStringList& errors) const;
    // Sets entry k for every array item k below six, only after every item was read.
    bool readJson(const QJsonValue& in, QStringList& errors);

    // The "wildcard" elements below `element`. Reading skips an element whose "index" is not
    // a number below six; the last element of an index wins.
    void writeXml(pugi::xml_node element) const;
    void readXml(pugi::xml_node element);

    // An index outside 0..5 is refused: nothing changes and nothing is emitted.
    Q_INVOKABLE void setTitle(int index, const QString& newTitle);
    Q_INVOKABLE void setExpansion(int index, const QString& newExpansion);
    // Empty for an index outside 0..5.
    Q_INVOKABLE QString getExpansion(int index) const;

signals:
    void settingsChanged();

private:
    bool isEntry(int index) const { return index >= 0 && index < int(m_entries.size()); }
    void setText(int index, std::string WildcardEntry::*field, const QString& text, int role);

    WildcardData m_entries;
};
