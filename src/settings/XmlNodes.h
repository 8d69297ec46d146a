#pragma once
// Reading and building the elements of the settings XML forms. Element and attribute names
// are compared without regard to letter case; a missing element or attribute reads as empty.

#include <pugixml.hpp>

#include <QColor>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

bool xmlNameEquals(std::string_view a, std::string_view b);

// The index-th child element called `name` (counted among those only); empty when absent.
pugi::xml_node xmlChild(pugi::xml_node parent, const char* name, int index = 0);
// Every child element called `name`, in document order.
std::vector<pugi::xml_node> xmlChildren(pugi::xml_node parent, const char* name);
// The element reached by child names separated by "/", e.g. "tessaray/scenes".
pugi::xml_node xmlPath(pugi::xml_node node, std::string_view path);
pugi::xml_attribute xmlAttribute(pugi::xml_node node, const char* name);

// The element's first text, as stored; empty when it has none.
std::string xmlText(pugi::xml_node node);
// The same with leading and trailing blanks, tabs, carriage returns and line feeds removed.
std::string xmlTrimmedText(pugi::xml_node node);
QString xmlTrimmedQText(pugi::xml_node node);

// A text read as a truth value: false when empty, "0" or "false" in any letter case.
bool xmlBool(const char* text);
const char* xmlBoolText(bool value); // "true" or "false"
// The attribute "enabled" of an element read as a truth value; false when either is missing.
bool xmlEnabledAttribute(pugi::xml_node node);
void xmlAddEnabledAttribute(pugi::xml_node node, bool enabled);
// A decimal number, or none when the text is not one.
std::optional<int> xmlInt(const char* text);
std::optional<unsigned> xmlUInt(const char* text);
// The element's trimmed text as a decimal number; 0 when it is missing or not a number.
int xmlNumber(pugi::xml_node node);
// A real number, or none when the text is not one.
std::optional<double> xmlReal(const char* text);
// Fifteen significant digits, the shorter of plain and exponent notation: 16/9 is 1.77777777777778.
std::string xmlRealText(double value);
// Whether a number read back from those fifteen digits is `exact`: |a - b| x 10^12 at most
// the smaller magnitude.
bool xmlRealNearlyEqual(double read, double exact);
// The element's trimmed text as a colour name or "#rrggbb"; invalid when it is neither.
QColor xmlColor(pugi::xml_node node);
// "#rrggbb": the legacy forms keep colours without alpha.
std::string xmlRgbText(const QColor& color);

pugi::xml_node xmlAddChild(pugi::xml_node parent, const char* name);
// A child element holding `text` (UTF-8).
pugi::xml_node xmlAddTextChild(pugi::xml_node parent, const char* name, const std::string& text);
