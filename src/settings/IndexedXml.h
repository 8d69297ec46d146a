#pragma once
// Elements that belong to one of a fixed list of objects by their "index" attribute: one per
// encoder of a channel, one per channel of a project.

#include "settings/LoadChecks.h"
#include "settings/XmlNodes.h"

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

// Hands every `name` child whose "index" is a number below the list's length to that object's
// reader, in document order; the others are skipped, and those whose index lies past the list
// are counted in one log line.
template <class T, class Read>
void readIndexedXml(pugi::xml_node parent, const char* name, const std::vector<T*>& objects, Read read)
{
    size_t dropped = 0;
    for (pugi::xml_node element : xmlChildren(parent, name)) {
        const std::optional<unsigned> index = xmlUInt(xmlAttribute(element, "index").value());
        if (index && *index < objects.size())
            read(*objects[*index], element);
        else if (index)
            ++dropped;
    }
    reportDroppedEntries(name, dropped, objects.size());
}

// A new `name` child carrying the decimal "index".
inline pugi::xml_node xmlAddIndexedChild(pugi::xml_node parent, const char* name, size_t index)
{
    pugi::xml_node element = xmlAddChild(parent, name);
    element.append_attribute("index").set_value(std::to_string(index).c_str());
    return element;
}
