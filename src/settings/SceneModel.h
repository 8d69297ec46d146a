#pragma once
// An editable list of scenes (slates) with one current entry; every project has two, the
// scenes ("scene1") and the sub-scenes ("sub1"). The current name is what file-name templates
// insert for "%S" and "%u". After any read the list holds at least one scene: whatever would
// empty it adds the default-named scene back.
//
// Stored in the project JSON ({"scenes": [...], "currentIndex": n}), in the legacy project
// XML and in scene list files:
//   <tessaray><scenes>
//     <scene current="true"><name>A</name><night on="false"/><ext on="false"/>
//            <mos on="false"/><slate>0</slate><roll>0</roll></scene>
//   </scenes></tessaray>
// A ".txt" file (one name per line) can be imported.

#include "settings/JsonContainers.h"

#include <pugixml.hpp>

#include <QAbstractListModel>

#include <vector>

struct Scene {
    QString name;
    bool night = false; // "Night" / "Day"
    bool ext = false;   // "Ext" / "Int"
    bool mos = false;   // "MOS" / "Sync"
    int slate = 0;
    int roll = 0;

    bool operator==(const Scene&) const = default;

    template <class V>
    void visitAttributes(V& v)
    {
        v.requiredAttribute("name", name);
        v.attribute("night", night, false);
        v.attribute("ext", ext, false);
        v.attribute("mos", mos, false);
        v.attribute("slate", slate, 0);
        v.attribute("roll", roll, 0);
    }
};
Q_DECLARE_METATYPE(Scene)

class SceneModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QString currentSceneName READ currentSceneName NOTIFY currentIndexChanged)

public:
    static constexpr int NameRole = Qt::UserRole + 1;

    // An empty list with current index -1 until a reader fills it.
    explicit SceneModel(const QString& defaultName, QObject* parent = nullptr);
    ~SceneModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Any value is stored; the change is announced only for an index inside the list.
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);
    QString currentSceneName() const { return name(m_currentIndex); }
    const std::vector<Scene>& scenes() const { return m_scenes; }

    template <class V>
    void visitAttributes(V& v)
    {
        v.attribute("scenes", m_scenes, QJsonArray());
        v.propertyAttribute("currentIndex", -1);
    }
    bool writeJson(QJsonValue& out, QStringList& errors) const;
    // The whole read as the project loader calls it: inside a model reset, then the default
    // scene when empty and index 0 when the current index lies outside the list.
    bool readJson(const QJsonValue& in, QStringList& errors);

    // The "scene" elements below `element` (a scene list file's or the legacy project's
    // "scenes" or "sub_scenes"); reading replaces the list inside a model reset.
    void writeXmlScenes(pugi::xml_node element) const;
    void readXmlScenes(pugi::xml_node element);

    Q_INVOKABLE void addScene(const QString& name);
    Q_INVOKABLE void addScene(const Scene& scene);
    Q_INVOKABLE void renameScene(int idx, const QString& name);
    Q_INVOKABLE void deleteScene(int idx);
    // Qt's sort(column, order) stays callable beside the list's own sort().
    using QAbstractListModel::sort;
    Q_INVOKABLE void sort();
    Q_INVOKABLE QString name(int idx) const;
    Q_INVOKABLE bool night(int idx) const;
    Q_INVOKABLE bool ext(int idx) const;
    Q_INVOKABLE bool mos(int idx) const;
    Q_INVOKABLE int slate(int idx) const;
    Q_INVOKABLE int roll(int idx) const;
    Q_INVOKABLE void setSceneData(int idx, bool night, bool ext, bool mos, int slate, int roll);
    // Exchanges two scenes; always ends with a layout change, which views use to re-lay out.
    Q_INVOKABLE void swap(int firstIndex, int secondIndex);
    // A name ending in ".txt" is read as text, any other as a scene list file. A text file
    // that cannot be opened changes nothing; an unreadable XML file leaves the default scene.
    Q_INVOKABLE void loadFromFile(const QString& file);
    // Writes a scene list file to exactly `file`; false when it cannot be written.
    Q_INVOKABLE bool saveToFile(const QString& file) const;
    Q_INVOKABLE int count() const { return int(m_scenes.size()); }

signals:
    void currentIndexChanged();

private:
    bool isRow(int idx) const { return idx >= 0 && idx < count(); }
    const Scene* sceneAt(int idx) const { return isRow(idx) ? &m_scenes[size_t(idx)] : nullptr; }
    void moveCurrentIndex(int index); // stores and announces a new index
    // Inside a reset: appends the default scene when the list is empty.
    void appendDefaultSceneIfEmpty();

    std::vector<Scene> m_scenes;
    int m_currentIndex = -1;
    QString m_defaultName;
};
