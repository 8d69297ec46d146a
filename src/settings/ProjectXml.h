#pragma once
// The legacy XML form of a project: the children of the "project" element. Names are matched
// without regard to letter case; an element that is missing leaves its value alone, except
// the crew fields (empty) and the two naming switches (on).

#include <pugixml.hpp>

class ProjectSettings;

void readProjectXml(ProjectSettings& project, pugi::xml_node element);
void writeProjectXml(const ProjectSettings& project, pugi::xml_node element);
