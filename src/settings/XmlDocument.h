#pragma once
// Our small XML layer over pugixml, with the habits of the settings files: names compared
// without regard to letter case, texts taken as the first text child, and files written
// formatted, with a UTF-8 byte-order mark and an XML 1.0 declaration.
//
// Legacy files name one element "system_time_&_date", which no strict parser accepts; the
// loader lets an "&" inside a tag name through and the element keeps that name in the tree.

#include <pugixml.hpp>

#include <QString>

#include <string>
#include <string_view>

class XmlDocument {
public:
    // Replaces the content by the parsed file; false (and an empty document) when the file
    // cannot be read or is not XML.
    bool loadFile(const QString& path);
    bool loadText(std::string_view text);

    // The document node, parent of the top element.
    pugi::xml_node root() const { return m_document; }
    // Adds the top element, preceded by the declaration version 1.0, encoding utf-8.
    pugi::xml_node addTopElement(const char* name);

    // The formatted text with byte-order mark, as saveFile writes it.
    std::string text() const;
    // Writes the text atomically; false when the file cannot be written.
    bool saveFile(const QString& path) const;

private:
    pugi::xml_document m_document;
};
