/*
 * Finds elements and attributes, turns their texts into values and builds new elements. The
 * lookups return empty pugixml handles for what is absent, and those read as empty text and have
 * no children, so calls can be chained without tests between them. The number readers return none
 * for a text they refuse, which leaves the default to the caller.
 */
#include "settings/XmlNodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

bool xmlNameEquals(std::string_view a, std::string_view b)
{
    // The lengths must match first: strncasecmp looks at a.size() bytes only, so "user" would
    // otherwise equal "user_name". It also keeps the comparison inside both views, which need not
    // end in a zero byte.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

pugi::xml_node xmlChild(pugi::xml_node parent, const char* name, int index)
{
    for (pugi::xml_node child : parent.children()) {
        // The index is tested last, so it counts down only on elements whose name matches: for
        // index 1 the first match sees 1 and the second sees 0 and is returned.
        if (child.type() == pugi::node_element && xmlNameEquals(child.name(), name) && index-- == 0)
            return child;
    }
    return {};
}

std::vector<pugi::xml_node> xmlChildren(pugi::xml_node parent, const char* name)
{
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element && xmlNameEquals(child.name(), name))
            found.push_back(child);
    }
    return found;
}

pugi::xml_node xmlPath(pugi::xml_node node, std::string_view path)
{
    // For "tessaray/scenes" the first round steps to "tessaray" and leaves "scenes", the second
    // leaves nothing. A missing step empties the node and ends the loop; an empty path returns the
    // starting node.
    while (node && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string step(path.substr(0, slash));
        node = xmlChild(node, step.c_str());
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

pugi::xml_attribute xmlAttribute(pugi::xml_node node, const char* name)
{
    for (pugi::xml_attribute attribute : node.attributes()) {
        if (xmlNameEquals(attribute.name(), name))
            return attribute;
    }
    return {};
}

std::string xmlText(pugi::xml_node node)
{
    return node.text().get();
}

std::string xmlTrimmedText(pugi::xml_node node)
{
    const std::string text = xmlText(node);
    constexpr const char* kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    // A text of blanks only must stop here, since substr throws for a start of npos.
    if (first == std::string::npos)
        return {};
    // For "  ab " the first kept character is at 2 and the last at 3, so the length is 3 - 2 + 1 =
    // 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

QString xmlTrimmedQText(pugi::xml_node node)
{
    return QString::fromStdString(xmlTrimmedText(node));
}

bool xmlBool(const char* text)
{
    // Any other text counts as true, even "no". The pointer is read at once and must not be null.
    return *text && strcasecmp(text, "0") != 0 && strcasecmp(text, "false") != 0;
}

const char* xmlBoolText(bool value)
{
    return value ? "true" : "false";
}

std::optional<int> xmlInt(const char* text)
{
    bool ok = false;
    // A value out of range is refused, not cut: "3000000000" gives none here but a number in
    // xmlUInt.
    const int value = QString::fromUtf8(text).toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<unsigned> xmlUInt(const char* text)
{
    bool ok = false;
    const unsigned value = QString::fromUtf8(text).toUInt(&ok, 10);
    return ok ? std::optional<unsigned>(value) : std::nullopt;
}

pugi::xml_node xmlAddChild(pugi::xml_node parent, const char* name)
{
    return parent.append_child(name);
}

pugi::xml_node xmlAddTextChild(pugi::xml_node parent, const char* name, const std::string& text)
{
    pugi::xml_node child = parent.append_child(name);
    child.text().set(text.c_str());
    return child;
}

int xmlNumber(pugi::xml_node node)
{
    return xmlInt(xmlTrimmedText(node).c_str()).value_or(0);
}

std::optional<double> xmlReal(const char* text)
{
    bool ok = false;
    const double value = QString::fromUtf8(text).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::string xmlRealText(double value)
{
    // The longest result, such as "-1.23456789012345e-308", takes 22 characters and the closing
    // zero.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

bool xmlRealNearlyEqual(double read, double exact)
{
    // For 16/9 the digits read back differ by about 2.2e-15, which scaled gives 0.0022, well below
    // 1.78. If either number is 0 the other must be 0 too.
    return std::abs(read - exact) * 1e12 <= std::min(std::abs(read), std::abs(exact));
}

QColor xmlColor(pugi::xml_node node)
{
    return QColor(xmlTrimmedQText(node));
}

std::string xmlRgbText(const QColor& color)
{
    return color.name(QColor::HexRgb).toStdString();
}

bool xmlEnabledAttribute(pugi::xml_node node)
{
    return xmlBool(xmlAttribute(node, "enabled").value());
}

void xmlAddEnabledAttribute(pugi::xml_node node, bool enabled)
{
    node.append_attribute("enabled").set_value(xmlBoolText(enabled));
}
