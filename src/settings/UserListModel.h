#pragma once
// An editable list of names with one current entry; every project has three, whose current
// names file-name templates insert for "%1", "%2" and "%3". Unlike the scene list it may be
// empty and its current index is never clamped.
//
// Stored in the project JSON ({"userList": [...], "currentIndex": n}), in the legacy project
// XML ("users_list" elements holding "user_name" children) and in user list files:
//   <tessaray><user_list><user_name current="true">Ann</user_name>...</user_list></tessaray>
// A ".txt" file (one name per line) can be imported.

#include "settings/JsonContainers.h"

#include <pugixml.hpp>

#include <QAbstractListModel>

class UserListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentIndexChanged)

public:
    static constexpr int NameRole = Qt::UserRole;

    explicit UserListModel(QObject* parent = nullptr);
    ~UserListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Any value is stored and announced, also one outside the list.
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);
    QString currentName() const { return name(m_currentIndex); }
    const QStringList& names() const { return m_names; }

    template <class V>
    void visitAttributes(V& v)
    {
        v.attribute("userList", m_names, QJsonArray());
        v.propertyAttribute("currentIndex", 0);
    }
    bool writeJson(QJsonValue& out, QStringList& errors) const;
    // Reads inside one model reset, so that attached views see the new names.
    bool readJson(const QJsonValue& in, QStringList& errors);

    // The "user_name" elements below `element` (a user list file's "user_list" or a legacy
    // project's "users_list"); reading replaces the list inside a model reset.
    void writeXmlEntries(pugi::xml_node element) const;
    void readXmlEntries(pugi::xml_node element);
    // Qt's sort(column, order) stays callable beside the list's own sort().
    using QAbstractListModel::sort;

public slots:
    // Appends the name unless an equal one (case-sensitive) is in the list.
    void addUser(const QString& newUser);
    QString name(int idx) const;
    void renameUser(int idx, const QString& newName);
    void deleteUser(int idx);
    void sort();
    void swap(int firstIndex, int secondIndex);
    int count() const { return int(m_names.size()); }
    // A path ending in ".txt" is read as text, any other as a user list file. A file that
    // cannot be opened, or an XML file that cannot be parsed, changes nothing.
    void loadFromFile(const QString& filepath);
    // Writes a user list file, ".xml" appended unless the path ends in it; false when the
    // file cannot be written.
    bool saveToFile(const QString& filepath) const;

signals:
    void currentIndexChanged();

private:
    bool isRow(int idx) const { return idx >= 0 && idx < count(); }
    // The first index of `name`, or `fallback` when it is not in the list.
    int indexOf(const QString& name, int fallback) const;

    int m_currentIndex = 0;
    QStringList m_names;
};
