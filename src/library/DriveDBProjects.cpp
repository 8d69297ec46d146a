// The project accessors of the clip database: the projects of the current hardware mode.
#include "library/TessarayDriveDB.h"

#include "library/ClipDatabaseRows.h"
#include "utils/Syscfg.h"

namespace {

// Reads the setting anew on each call, so a change of mode takes effect with the next query.
QString currentMode() { return clipdb::text(getSyscfg()); }

} // namespace

bool TessarayDriveDB::getProjects(std::vector<TYDbProjectInfo>& projects)
{
    return query(13, {currentMode()}, clipdb::readProjects, &projects);
}

bool TessarayDriveDB::getProject(TYInt64 projectId, TYDbProjectInfo& project)
{
    return queryFirst(14, {qlonglong(projectId), currentMode()}, clipdb::readProjects, project);
}

// Returns 0 when the current mode has no project of that name, and also when the query fails,
// since its result is not looked at.
TYInt64 TessarayDriveDB::getProjectId(const std::string& name)
{
    TYInt64 id = 0;
    query(17, {clipdb::text(name), currentMode()}, clipdb::readInt64, &id);
    return id;
}

bool TessarayDriveDB::addProject(TYDbProjectInfo& project)
{
    if (getProjectId(project.name) != 0)
        return false;
    // Read once, so that the highest index and the new row belong to the same mode.
    const std::string mode = getSyscfg();
    // The stored index is worked out here and not taken from project: a highest index of 4 gives
    // 5, and a mode without projects gives 0 + 1 = 1.
    const TYInt64 idx = getMaxProjectIdx(mode) + 1;
    if (!query(15, {clipdb::text(project.name), clipdb::text(mode), qlonglong(idx)}))
        return false;
    project.id = lastInsertId();
    return true;
}

// projectId is written only on success.
bool TessarayDriveDB::addProjectNamed(const std::string& name, TYInt64& projectId)
{
    TYDbProjectInfo project;
    project.name = name;
    if (!addProject(project))
        return false;
    projectId = project.id;
    return true;
}

bool TessarayDriveDB::updateProject(const TYDbProjectInfo& project)
{
    return query(18, {clipdb::text(project.name), project.idx, qlonglong(project.id), currentMode()});
}

bool TessarayDriveDB::deleteProject(TYInt64 projectId) { return query(20, {qlonglong(projectId), currentMode()}); }

TYInt64 TessarayDriveDB::getMaxProjectIdx(const std::string& mode)
{
    TYInt64 idx = 0;
    query(21, {clipdb::text(mode)}, clipdb::readInt64, &idx);
    return idx;
}

bool TessarayDriveDB::assignModeToProjects() { return query(22, {currentMode()}); }

TYInt64 TessarayDriveDB::getTakeCountForProject(TYInt64 projectId)
{
    TYInt64 count = 0;
    query(63, {qlonglong(projectId)}, clipdb::readInt64, &count);
    return count;
}

// Passes no mode, unlike getProjects, and replaces what was remembered before. restoreProjects()
// uses the list up.
bool TessarayDriveDB::loadAllProjects()
{
    m_rememberedProjects.clear();
    return query(23, {}, clipdb::readProjects, &m_rememberedProjects);
}

bool TessarayDriveDB::restoreProjects()
{
    // The same name in two modes is common: it is restored once and the rest still come back.
    bool restored = true;
    for (TYDbProjectInfo& project : m_rememberedProjects) {
        // addProject() refuses a known name, which would turn the result false, so such names are
        // skipped first. It also gives each restored project a new id and index in the current
        // mode. It stands before restored in the && so that one failure does not stop the later
        // projects.
        if (getProjectId(project.name) == 0)
            restored = addProject(project) && restored;
    }
    m_rememberedProjects.clear();
    return restored;
}
