// The XML form of the preview guides, inside a channel's legacy settings and in the overlay
// settings file:
//
//   <aspect enabled="true"><frame><aspect/><user_aspect/><color/><opacity/></frame>
//                          <letterbox enabled="false"><opacity/><user_opacity/></letterbox></aspect>
//   <safe enabled="false"><frame><reticule/><horizontal/><vertical/><user_horizontal/>
//                                <user_vertical/><color/><opacity/></frame></safe>
//   <grid enabled="false"><lines><horizontal/><vertical/><uhorizontal/><uvertical/>
//                                <color/><opacity/></lines></grid>
//
// The letterbox colour has no place in it. Numbers that do not read as numbers read as 0,
// colours the colour parser refuses as invalid colours; every value then goes through its
// part's write rule.

#include "settings/OverlaySettings.h"

#include "settings/JsonSettingsFile.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWideRatio = 16.0 / 9.0;
constexpr double kStandardRatio = 4.0 / 3.0;

bool enabledAttribute(pugi::xml_node element)
{
    return xmlBool(xmlAttribute(element, "enabled").value());
}

pugi::xml_node addGuideElement(pugi::xml_node parent, const char* name, bool enabled)
{
    pugi::xml_node element = xmlAddChild(parent, name);
    element.append_attribute("enabled").set_value(xmlBoolText(enabled));
    return element;
}

void addNumberChild(pugi::xml_node parent, const char* name, int value)
{
    xmlAddTextChild(parent, name, std::to_string(value));
}

// "#rrggbb": the alpha is the part's opacity, kept apart.
void addColorChild(pugi::xml_node parent, const char* name, const QColor& color)
{
    xmlAddTextChild(parent, name, xmlRgbText(color));
}

void addRatioChild(pugi::xml_node parent, const char* name, double ratio)
{
    xmlAddTextChild(parent, name, xmlRealText(ratio));
}

QColor colorChild(pugi::xml_node parent, const char* name)
{
    return xmlColor(xmlChild(parent, name));
}

int numberChild(pugi::xml_node parent, const char* name)
{
    return xmlNumber(xmlChild(parent, name));
}

// A ratio written with fifteen digits reads back as the exact preset it came from, so that
// the pages show 16:9 and 4:3 as selected.
double ratioChild(pugi::xml_node parent, const char* name)
{
    const std::optional<double> read = xmlReal(xmlTrimmedText(xmlChild(parent, name)).c_str());
    if (!read)
        return 0;
    const double ratio = *read;
    for (double preset : {kWideRatio, kStandardRatio}) {
        if (xmlRealNearlyEqual(ratio, preset))
            return preset;
    }
    return ratio;
}

void readAspect(pugi::xml_node element, AspectOverlayData& aspect, LetterboxOverlayData& letterbox)
{
    aspect.setEnabled(enabledAttribute(element));
    const pugi::xml_node frame = xmlChild(element, "frame");
    aspect.setValue(ratioChild(frame, "aspect"));
    aspect.setUserValue(ratioChild(frame, "user_aspect"));
    aspect.setBasicColor(colorChild(frame, "color"));
    aspect.setOpacity(numberChild(frame, "opacity"));
    const pugi::xml_node shading = xmlChild(element, "letterbox");
    letterbox.setEnabled(enabledAttribute(shading));
    letterbox.setValue(numberChild(shading, "opacity"));
    letterbox.setUserValue(numberChild(shading, "user_opacity"));
}

void readSafe(pugi::xml_node element, SafeOverlayData& safe)
{
    safe.setEnabled(enabledAttribute(element));
    const pugi::xml_node frame = xmlChild(element, "frame");
    safe.setBox(xmlTrimmedText(xmlChild(frame, "reticule")) != "cross");
    safe.setValue({numberChild(frame, "horizontal"), numberChild(frame, "vertical")});
    safe.setUserValue({numberChild(frame, "user_horizontal"), numberChild(frame, "user_vertical")});
    safe.setBasicColor(colorChild(frame, "color"));
    safe.setOpacity(numberChild(frame, "opacity"));
}

void readGrid(pugi::xml_node element, GridOverlayData& grid)
{
    grid.setEnabled(enabledAttribute(element));
    const pugi::xml_node lines = xmlChild(element, "lines");
    grid.setValue({numberChild(lines, "horizontal"), numberChild(lines, "vertical")});
    grid.setUserValue({numberChild(lines, "uhorizontal"), numberChild(lines, "uvertical")});
    grid.setBasicColor(colorChild(lines, "color"));
    grid.setOpacity(numberChild(lines, "opacity"));
}

} // namespace

void OverlaySettings::readXml(pugi::xml_node parent)
{
    OverlaySettings read;
    readAspect(xmlChild(parent, "aspect"), *read.aspect(), *read.letterbox());
    readSafe(xmlChild(parent, "safe"), *read.safe());
    readGrid(xmlChild(parent, "grid"), *read.grid());
    copyFrom(&read);
}

void OverlaySettings::writeXml(pugi::xml_node parent) const
{
    pugi::xml_node aspect = addGuideElement(parent, "aspect", m_aspect->enabled());
    pugi::xml_node aspectFrame = xmlAddChild(aspect, "frame");
    addRatioChild(aspectFrame, "aspect", m_aspect->value());
    addRatioChild(aspectFrame, "user_aspect", m_aspect->userValue());
    addColorChild(aspectFrame, "color", m_aspect->basicColor());
    addNumberChild(aspectFrame, "opacity", m_aspect->opacity());
    pugi::xml_node letterbox = addGuideElement(aspect, "letterbox", m_letterbox->enabled());
    addNumberChild(letterbox, "opacity", m_letterbox->value());
    addNumberChild(letterbox, "user_opacity", m_letterbox->userValue());

    pugi::xml_node safeFrame = xmlAddChild(addGuideElement(parent, "safe", m_safe->enabled()), "frame");
    xmlAddTextChild(safeFrame, "reticule", m_safe->box() ? "box" : "cross");
    addNumberChild(safeFrame, "horizontal", m_safe->value().width());
    addNumberChild(safeFrame, "vertical", m_safe->value().height());
    addNumberChild(safeFrame, "user_horizontal", m_safe->userValue().width());
    addNumberChild(safeFrame, "user_vertical", m_safe->userValue().height());
    addColorChild(safeFrame, "color", m_safe->basicColor());
    addNumberChild(safeFrame, "opacity", m_safe->opacity());

    pugi::xml_node lines = xmlAddChild(addGuideElement(parent, "grid", m_grid->enabled()), "lines");
    addNumberChild(lines, "horizontal", m_grid->value().width());
    addNumberChild(lines, "vertical", m_grid->value().height());
    addNumberChild(lines, "uhorizontal", m_grid->userValue().width());
    addNumberChild(lines, "uvertical", m_grid->userValue().height());
    addColorChild(lines, "color", m_grid->basicColor());
    addNumberChild(lines, "opacity", m_grid->opacity());
}

bool OverlaySettings::saveOverlaySettings(const QString& file)
{
    XmlDocument document;
    writeXml(xmlAddChild(document.addTopElement("tessaray"), "overlays"));
    if (document.saveFile(file))
        return true;
    TSY_LOG_ITEMS("Can't write overlay settings to", file);
    return false;
}

bool OverlaySettings::loadOverlaySettings(const QString& file)
{
    // A wrong path or a damaged file must not wipe the guides the channel has.
    XmlDocument document;
    if (!document.loadFile(file)) {
        TSY_LOG_ITEMS("Can't read overlay settings from", file);
        return false;
    }
    const pugi::xml_node overlays = xmlPath(document.root(), "tessaray/overlays");
    if (!overlays) {
        TSY_LOG_ITEMS("No overlay settings in", file);
        return false;
    }
    readXml(overlays);
    return true;
}
