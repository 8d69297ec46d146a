#pragma once
// An ordered list of keywords, each with a selection flag. Every project has two: the
// system keywords, which start with nine built-in file-name placeholders, and the user
// keywords, which start empty. The selected entries of both become a recording's keywords.
//
// JSON form: {"keywords": [{"keyword": "...", "selected": true}, ...]}; on reading, a missing
// "keyword" is empty and a missing "selected" false.

#include "settings/JsonContainers.h"

#include <QAbstractListModel>

#include <vector>

struct KeywordEntry {
    bool selected = false;
    QString keyword;

    bool operator==(const KeywordEntry&) const = default;

    template <class V>
    void visitAttributes(V& v)
    {
        v.optionalAttribute("keyword", keyword);
        v.optionalAttribute("selected", selected);
    }
};

class GlobalKeywordsModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int ItemSelectedRole = Qt::UserRole + 1;
    static constexpr int KeywordRole = Qt::UserRole + 2;
    // The mode of the user list: no built-in keywords. Any other mode is a system list.
    static constexpr int UserListMode = 1;

    // An empty list (the QML type registration makes these).
    GlobalKeywordsModel();
    // A system list (mode 0) starts with the built-in keywords; a user list starts empty.
    GlobalKeywordsModel(int mode, QObject* parent);
    ~GlobalKeywordsModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<KeywordEntry>& entries() const { return m_entries; }

    // Refills a system list with the built-in keywords, none selected; a user list stays.
    bool resetToDefaults();
    // The text of every selected entry, in row order.
    QStringList selectedKeywords() const;
    void clear();

    template <class V>
    void visitAttributes(V& v)
    {
        v.attribute("keywords", m_entries, QJsonArray());
    }
    bool writeJson(QJsonValue& out, QStringList& errors) const;
    // Always true: a list that cannot be read falls back to its defaults and the project's
    // reading goes on; the lines of the failure stay in `errors`.
    bool readJson(const QJsonValue& in, QStringList& errors);
    // Qt's sort(column, order) stays callable beside the list's own sort().
    using QAbstractListModel::sort;

public slots:
    // Appends the keyword unless an entry with the same text (case-sensitive) exists.
    void addItem(const QString& key, bool selected);
    void addItem(const QString& key);
    void removeItem(int index);
    void rename(const QString& str, int idx);
    QString keyword(int idx) const;
    // A stable sort by text (case-sensitive); the flags move with their texts.
    void sort();

private:
    friend class JsonAttributeReader;

    bool isRow(int row) const { return row >= 0 && row < int(m_entries.size()); }

    std::vector<KeywordEntry> m_entries;
    int m_mode = 0;
};
