/*
 * Keeps an ordered list of scenes with one current row, serves it to views through the Qt model
 * interface and moves it to and from JSON, XML and text. Loading, adding and deleting are
 * bracketed by the model's begin and end calls; loading and deleting then repair the current
 * index. setCurrentIndex is the quiet way to set that index, skipping equal values, while
 * moveCurrentIndex announces whatever it is given. Steps that may leave the list empty put the
 * default-named scene back before they fall back to row 0, so that row exists.
 */
#include "settings/SceneModel.h"

#include "settings/ListRows.h"
#include "settings/TextLines.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include <algorithm>

SceneModel::SceneModel(const QString& defaultName, QObject* parent)
    : QAbstractListModel(parent), m_defaultName(defaultName)
{
}

SceneModel::~SceneModel() = default;

int SceneModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children: a view that asks for them must get none.
    return parent.isValid() ? 0 : count();
}

QVariant SceneModel::data(const QModelIndex& index, int role) const
{
    // An invalid QModelIndex has row -1, for which sceneAt returns null, so no separate isValid()
    // test is needed. The name is the only role; the other fields are read through the per-row
    // getters.
    const Scene* scene = sceneAt(index.row());
    if (!scene || role != NameRole)
        return {};
    return scene->name;
}

QHash<int, QByteArray> SceneModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{NameRole, "name"}};
    return names;
}

void SceneModel::setCurrentIndex(int index)
{
    if (index == m_currentIndex)
        return;
    m_currentIndex = index;
    if (isRow(index))
        emit currentIndexChanged();
}

// Emits even when the number stays the same, because the row can hold another scene after a
// deletion or a reset, and currentSceneName shares this signal. Callers that want silence for an
// equal index test for it first.
void SceneModel::moveCurrentIndex(int index)
{
    m_currentIndex = index;
    emit currentIndexChanged();
}

void SceneModel::appendDefaultSceneIfEmpty()
{
    if (m_scenes.empty())
        m_scenes.push_back({m_defaultName});
}

bool SceneModel::writeJson(QJsonValue& out, QStringList& errors) const
{
    return writeAttributes(out, *this, errors);
}

bool SceneModel::readJson(const QJsonValue& in, QStringList& errors)
{
    // The default scene goes in before the index is checked, so 0 names a real row even after an
    // empty read. Both repairs run whatever readAttributes returned; a failure reaches the caller
    // through the return value.
    beginResetModel();
    const bool ok = readAttributes(in, *this, errors);
    appendDefaultSceneIfEmpty();
    if (!isRow(m_currentIndex))
        moveCurrentIndex(0);
    endResetModel();
    return ok;
}

void SceneModel::writeXmlScenes(pugi::xml_node element) const
{
    for (int i = 0; i < count(); ++i) {
        const Scene& scene = m_scenes[size_t(i)];
        pugi::xml_node node = xmlAddChild(element, "scene");
        // An index outside the list matches no row, so the file then carries no current mark.
        if (i == m_currentIndex)
            node.append_attribute("current") = "true";
        xmlAddTextChild(node, "name", scene.name.toStdString());
        xmlAddChild(node, "night").append_attribute("on") = xmlBoolText(scene.night);
        xmlAddChild(node, "ext").append_attribute("on") = xmlBoolText(scene.ext);
        xmlAddChild(node, "mos").append_attribute("on") = xmlBoolText(scene.mos);
        xmlAddTextChild(node, "slate", std::to_string(scene.slate));
        xmlAddTextChild(node, "roll", std::to_string(scene.roll));
    }
}

void SceneModel::readXmlScenes(pugi::xml_node element)
{
    auto flag = [](pugi::xml_node scene, const char* name) {
        return xmlBool(xmlAttribute(xmlChild(scene, name), "on").value());
    };
    // Text that gives no number becomes 0, the same value a new Scene starts with.
    auto number = [](pugi::xml_node scene, const char* name) {
        return xmlInt(xmlText(xmlChild(scene, name)).c_str()).value_or(0);
    };
    beginResetModel();
    m_scenes.clear();
    // The row of the scene just appended. It exists before the index moves to it, so a slot can
    // already read the name.
    int position = 0;
    for (pugi::xml_node node : xmlChildren(element, "scene")) {
        m_scenes.push_back({xmlTrimmedQText(xmlChild(node, "name")), flag(node, "night"), flag(node, "ext"),
                            flag(node, "mos"), number(node, "slate"), number(node, "roll")});
        // Several scenes may claim to be current; the last one wins.
        if (xmlBool(xmlAttribute(node, "current").value()) && position != m_currentIndex)
            moveCurrentIndex(position);
        ++position;
    }
    if (m_scenes.empty())
        addScene(m_defaultName);
    if (m_currentIndex == -1)
        moveCurrentIndex(0);
    endResetModel();
}

void SceneModel::addScene(const QString& name)
{
    addScene(Scene{name});
}

void SceneModel::addScene(const Scene& scene)
{
    // First and last are both the old count: with 3 scenes the new one becomes row 3. No other row
    // shifts, so the current index stays valid.
    beginInsertRows(QModelIndex(), count(), count());
    m_scenes.push_back(scene);
    endInsertRows();
}

void SceneModel::renameScene(int idx, const QString& name)
{
    if (!isRow(idx))
        return;
    m_scenes[size_t(idx)].name = name;
    emit dataChanged(index(idx), index(idx), {NameRole});
}

void SceneModel::deleteScene(int idx)
{
    if (!isRow(idx))
        return;
    beginRemoveRows(QModelIndex(), idx, idx);
    m_scenes.erase(m_scenes.begin() + idx);
    // The index follows its scene: with row 2 current, deleting row 0 makes it 1, and deleting row
    // 3 leaves it at 2. Deleting the current row stores -1 without a signal, as a mark for the
    // last step below.
    if (idx == m_currentIndex)
        m_currentIndex = -1;
    else if (idx < m_currentIndex)
        setCurrentIndex(m_currentIndex - 1);
    endRemoveRows();
    // Waits for endRemoveRows because addScene opens an insert bracket of its own. Deleting the
    // only scene thus gives a default scene at row 0, which then becomes current.
    if (m_scenes.empty())
        addScene(m_defaultName);
    if (m_currentIndex == -1)
        moveCurrentIndex(0);
}

void SceneModel::sort()
{
    // Taken before the rows move, since the name is what finds the current scene again. Among
    // scenes with equal names the first one becomes current.
    const QString current = currentSceneName();
    // QString compares by character code, so "Scene 10" comes before "Scene 2" and "B" before "a".
    std::sort(m_scenes.begin(), m_scenes.end(), [](const Scene& a, const Scene& b) { return a.name < b.name; });
    const auto found =
        std::find_if(m_scenes.begin(), m_scenes.end(), [&](const Scene& scene) { return scene.name == current; });
    if (found != m_scenes.end() && int(found - m_scenes.begin()) != m_currentIndex)
        moveCurrentIndex(int(found - m_scenes.begin()));
    // An empty role list means that every role may have changed. An empty model has no first or
    // last index to report.
    if (!m_scenes.empty())
        emit dataChanged(index(0), index(count() - 1), {});
}

// This getter and those below take any row number. Outside the list they give an empty name, false
// or 0, which a real scene can hold too, so a caller that must tell the cases apart compares with
// count().
QString SceneModel::name(int idx) const
{
    const Scene* scene = sceneAt(idx);
    return scene ? scene->name : QString();
}

bool SceneModel::night(int idx) const
{
    const Scene* scene = sceneAt(idx);
    return scene && scene->night;
}

bool SceneModel::ext(int idx) const
{
    const Scene* scene = sceneAt(idx);
    return scene && scene->ext;
}

bool SceneModel::mos(int idx) const
{
    const Scene* scene = sceneAt(idx);
    return scene && scene->mos;
}

int SceneModel::slate(int idx) const
{
    const Scene* scene = sceneAt(idx);
    return scene ? scene->slate : 0;
}

int SceneModel::roll(int idx) const
{
    const Scene* scene = sceneAt(idx);
    return scene ? scene->roll : 0;
}

void SceneModel::setSceneData(int idx, bool night, bool ext, bool mos, int slate, int roll)
{
    if (!isRow(idx))
        return;
    Scene& scene = m_scenes[size_t(idx)];
    // The new value is built in full, with a copy of the name, before it is assigned, so the name
    // survives the overwrite.
    scene = {scene.name, night, ext, mos, slate, roll};
    emit dataChanged(index(idx), index(idx), {});
}

void SceneModel::swap(int firstIndex, int secondIndex)
{
    swapListRows(*this, m_scenes, firstIndex, secondIndex, m_currentIndex, [this](int index) { moveCurrentIndex(index); });
}

void SceneModel::loadFromFile(const QString& file)
{
    // The match is case-sensitive: a name ending in ".TXT" takes the XML path.
    if (file.endsWith(QLatin1String(".txt"))) {
        const std::optional<QStringList> names = readNonEmptyTextLines(file);
        if (!names)
            return;
        beginResetModel();
        m_scenes.clear();
        for (const QString& name : *names)
            m_scenes.push_back({name});
        // A text file that opens but holds no names gets this far and ends as the default scene
        // alone.
        appendDefaultSceneIfEmpty();
        if (m_currentIndex != 0)
            moveCurrentIndex(0);
        endResetModel();
        return;
    }
    XmlDocument document;
    document.loadFile(file);
    readXmlScenes(xmlPath(document.root(), "tessaray/scenes"));
}

bool SceneModel::saveToFile(const QString& file) const
{
    XmlDocument document;
    // Builds the same two levels that loadFromFile looks up; change both together.
    writeXmlScenes(xmlAddChild(document.addTopElement("tessaray"), "scenes"));
    return document.saveFile(file);
}
