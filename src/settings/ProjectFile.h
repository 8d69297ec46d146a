#pragma once
// A project's file: one compact JSON object, or (when the path does not end in ".json") the
// legacy XML document "tessaray/project", which is still read and can still be written.
// Loading fills the existing tree through its setters, so its change signals fire; every
// trouble is logged. Saves are atomic: a failed save leaves the old file as it was.

#include <QString>

#include <string>

class GlobalSettings;
class ProjectSettings;

// The file of project `name` in hardware mode `syscfg`: "projects/<syscfg>/<name>.json" below the
// current folder, or (with `allowXml`) the ".xml" file when only that one exists. Empty (and
// logged) for a name or mode that is not a single path component, since a peer can choose the
// project name.
QString projectSettingsPath(const std::string& syscfg, const std::string& name, bool allowXml = true);

// The owner-only file beside a project file that holds the project's asset-service password,
// which the project file itself never carries: "<folder>/<name>.credentials".
QString projectCredentialsPath(const QString& path);

// True when the file was read. A value of the JSON file that its setting cannot take is
// refused alone (KeyByKeyLoading) and logged with its key; a file that cannot be used at all
// (missing, not an object) is logged, the defaults of an empty object stand in for it, and a
// file that was there is kept aside as "<file>.bad" before a save can replace it.
bool loadFrom(ProjectSettings& project, const QString& path);
// loadFrom for a project that must be usable: one without a file, or whose file was kept aside,
// starts as a new project does (applyNewProjectDefaults), with a drive for every encoder. False
// when the defaults stand in.
bool loadProjectOrDefaults(ProjectSettings& project, const QString& path);
// False (and the file untouched) when the tree cannot be converted or the file not written.
bool saveTo(ProjectSettings& project, const QString& path);
// A JSON text holding the project and, under "global_settings", the global settings: true
// when both were read. The project part stays applied when the global part fails.
bool loadFromJsonString(ProjectSettings& project, GlobalSettings& global, const QString& text);
