#include "mxf/HeaderMetadata.h"

#include "mxf/MxfIdentifiers.h"
#include "mxf/MxfLog.h"
#include "mxf/MxfSetClasses.h"

#include <algorithm>
#include <set>

namespace mxf {

namespace {

constexpr size_t kMaxCloneDepth = 256;

} // namespace

HeaderMetadata::HeaderMetadata(std::shared_ptr<DataModel> model) : m_model(std::move(model))
{
    MXF_REQUIRE(m_model && m_model->isFinalised());
    registerBaselineSetClasses(*this);
}

HeaderMetadata::HeaderMetadata()
    : HeaderMetadata([] {
          auto model = std::make_shared<DataModel>();
          model->loadBaseline();
          return model;
      }())
{
}

HeaderMetadata::~HeaderMetadata() = default;

void HeaderMetadata::registerFactory(const Key& key, SetFactory factory)
{
    m_factories[key] = std::move(factory);
}

const SetDef& HeaderMetadata::requireSetDef(std::string_view className) const
{
    const SetDef* def = m_model->findSetDef(className);
    if (!def)
        throw MxfException::format("the data model has no set class '%.*s'", int(className.size()), className.data());
    return *def;
}

std::unique_ptr<MetadataSet> HeaderMetadata::makeSet(const Key& key) const
{
    const SetDef* def = m_model->findSetDef(key);
    for (const SetDef* cls = def; cls; cls = m_model->parentOf(*cls)) {
        auto factory = m_factories.find(cls->key);
        if (factory != m_factories.end())
            return factory->second(const_cast<HeaderMetadata&>(*this), def, key);
    }
    return std::make_unique<MetadataSet>(const_cast<HeaderMetadata&>(*this), def, key);
}

MetadataSet* HeaderMetadata::adopt(std::unique_ptr<MetadataSet> set)
{
    const Uuid uid = set->instanceUid();
    if (m_byUid.count(uid))
        throw MxfException::format("a set with InstanceUID %s is already in the header metadata",
                                   toString(uid).c_str());
    m_byUid[uid] = set.get();
    m_order.push_back(set.get());
    m_owned.push_back(std::move(set));
    return m_owned.back().get();
}

MetadataSet* HeaderMetadata::createSet(const Key& key)
{
    if (!m_model->findSetDef(key))
        throw MxfException::format("the data model has no set class %s", toString(key).c_str());
    return adoptNew(makeSet(key));
}

MetadataSet* HeaderMetadata::adoptNew(std::unique_ptr<MetadataSet> set)
{
    const Uuid uid = generateUuid();
    set->setRawItem(kInstanceUidKey, std::vector<uint8_t>(uid.bytes, uid.bytes + 16));
    return adopt(std::move(set));
}

MetadataSet* HeaderMetadata::createSet(std::string_view className)
{
    return createSet(requireSetDef(className).key);
}

MetadataSet* HeaderMetadata::findSet(const Uuid& instanceUid) const
{
    auto found = m_byUid.find(instanceUid);
    return found == m_byUid.end() ? nullptr : found->second;
}

std::vector<MetadataSet*> HeaderMetadata::findSets(const Key& key, bool withSubclasses) const
{
    std::vector<MetadataSet*> found;
    for (MetadataSet* set : m_order) {
        if (set->key() == key || (withSubclasses && m_model->isSubclassOf(set->key(), key)))
            found.push_back(set);
    }
    return found;
}

MetadataSet* HeaderMetadata::findSingularSet(const Key& key) const
{
    const std::vector<MetadataSet*> found = findSets(key, true);
    if (found.size() > 1)
        throw MxfException::format("the header metadata holds %zu sets of class %s where one is expected",
                                   found.size(), toString(key).c_str());
    return found.empty() ? nullptr : found.front();
}

Preface* HeaderMetadata::preface() const
{
    return setAs<Preface>(findSingularSet(requireSetDef(Preface::kClassName).key));
}

void HeaderMetadata::moveToEnd(MetadataSet* set)
{
    auto found = std::find(m_order.begin(), m_order.end(), set);
    MXF_REQUIRE(found != m_order.end());
    m_order.erase(found);
    m_order.push_back(set);
}

void HeaderMetadata::forgetSet(MetadataSet* set)
{
    std::erase(m_order, set);
    auto byUid = std::find_if(m_byUid.begin(), m_byUid.end(), [&](const auto& entry) { return entry.second == set; });
    if (byUid != m_byUid.end())
        m_byUid.erase(byUid);
}

void HeaderMetadata::addBorrowed(MetadataSet* set)
{
    MXF_REQUIRE(set != nullptr && &set->headerMetadata() != this);
    const Uuid uid = set->instanceUid();
    if (m_byUid.count(uid))
        throw MxfException::format("a set with InstanceUID %s is already in the header metadata",
                                   toString(uid).c_str());
    m_byUid[uid] = set;
    m_order.push_back(set);
    m_borrowed.push_back(set);
}

void HeaderMetadata::removeBorrowed(MetadataSet* set)
{
    auto found = std::find(m_borrowed.begin(), m_borrowed.end(), set);
    MXF_REQUIRE(found != m_borrowed.end());
    m_borrowed.erase(found);
    forgetSet(set);
}

bool HeaderMetadata::isBorrowed(const MetadataSet* set) const
{
    return std::find(m_borrowed.begin(), m_borrowed.end(), set) != m_borrowed.end();
}

void HeaderMetadata::instanceUidChanged(MetadataSet* set, const std::optional<Uuid>& oldUid, const Uuid& newUid)
{
    if (m_byUid.count(newUid))
        throw MxfException::format("a set with InstanceUID %s is already in the header metadata",
                                   toString(newUid).c_str());
    if (oldUid && m_byUid.count(*oldUid) && m_byUid[*oldUid] == set) {
        m_byUid.erase(*oldUid);
        m_byUid[newUid] = set;
    }
}

MetadataSet* HeaderMetadata::deepClone(const MetadataSet& source)
{
    std::vector<const MetadataSet*> path;
    return cloneRecursive(source, path);
}

MetadataSet* HeaderMetadata::cloneRecursive(const MetadataSet& source, std::vector<const MetadataSet*>& path)
{
    if (std::find(path.begin(), path.end(), &source) != path.end())
        throw MxfException::format("the strong references of a %s set loop back to it", source.className().c_str());
    // Metadata trees are a few levels deep; a chain this long is damage, and would exhaust the
    // stack.
    if (path.size() >= kMaxCloneDepth)
        throw MxfException::format("strong references nest deeper than %zu sets", kMaxCloneDepth);
    path.push_back(&source);
    std::unique_ptr<MetadataSet> copy = makeSet(source.key());
    for (const ItemValue& item : source.items())
        copy->m_items.push_back({item.key, m_model->findItemDef(item.key), item.bytes});
    MetadataSet* added = adopt(std::move(copy));
    for (const ItemValue& item : source.items()) {
        if (!item.def || !isStrongRefType(item.def->type))
            continue;
        for (const Uuid& uid : source.refUids(item)) {
            const MetadataSet* target = source.headerMetadata().findSet(uid);
            if (!target)
                throw MxfException::format("a %s set refers to %s, which is not in its header metadata",
                                           source.className().c_str(), toString(uid).c_str());
            cloneRecursive(*target, path);
        }
    }
    path.pop_back();
    return added;
}

void HeaderMetadata::checkStrongReferences() const
{
    // Depth-first walk with three colours: a set met again while it is still on the path is a
    // loop.
    enum class Mark { None, OnPath, Done };
    std::map<const MetadataSet*, Mark> marks;
    struct Frame {
        const MetadataSet* set;
        std::vector<Uuid> targets;
        size_t next;
    };
    auto strongTargets = [](const MetadataSet* set) {
        std::vector<Uuid> uids;
        for (const ItemValue& item : set->items()) {
            if (item.def && isStrongRefType(item.def->type)) {
                const std::vector<Uuid> some = set->refUids(item);
                uids.insert(uids.end(), some.begin(), some.end());
            }
        }
        return uids;
    };
    for (const MetadataSet* root : m_order) {
        if (marks[root] != Mark::None)
            continue;
        std::vector<Frame> stack{{root, strongTargets(root), 0}};
        marks[root] = Mark::OnPath;
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == top.targets.size()) {
                marks[top.set] = Mark::Done;
                stack.pop_back();
                continue;
            }
            const MetadataSet* target = findSet(top.targets[top.next++]);
            if (!target)
                continue; // dangling references are the readers' concern, not a loop
            Mark& mark = marks[target];
            if (mark == Mark::OnPath)
                throw MxfException::format("the strong references of a %s set loop back to it",
                                           target->className().c_str());
            if (mark == Mark::None) {
                mark = Mark::OnPath;
                stack.push_back({target, strongTargets(target), 0});
            }
        }
    }
}

} // namespace mxf
