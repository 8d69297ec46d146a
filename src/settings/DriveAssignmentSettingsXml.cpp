// The legacy XML form of a drive assignment: the children of the owner's element, in the
// order they are written.

#include "settings/DriveAssignmentSettings.h"

#include "settings/XmlNodes.h"

namespace {

std::string letterText(char letter)
{
    return letter ? std::string(1, letter) : std::string();
}

void writePath(pugi::xml_node element, const char* name, bool override, const std::string& path)
{
    pugi::xml_node child = xmlAddTextChild(element, name, path);
    child.append_attribute("override").set_value(xmlBoolText(override));
}

// The position and letter of a drive choice; none when its element is missing or empty.
std::optional<DrivePosition> readDrive(pugi::xml_node element, const char* diskName, const char* letterName)
{
    const std::string bay = xmlText(xmlChild(element, diskName));
    if (bay.empty())
        return std::nullopt;
    const std::string letter = xmlText(xmlChild(element, letterName));
    return DrivePosition{nameToEnum(bay, driveBayNames), letter.empty() ? 0 : int32_t(letter.front())};
}

} // namespace

void DriveAssignmentSettings::writeXml(pugi::xml_node element) const
{
    xmlAddTextChild(element, "write_mode", enumToName(m_activeWriteMode, writeModeNames));
    xmlAddTextChild(element, "primary_disk", enumToName(m_activePrimaryDrive.position, driveBayNames));
    xmlAddTextChild(element, "primary_disk_letter", letterText(m_primaryDriveLetter));
    xmlAddTextChild(element, "secondary_disk", enumToName(m_activeSecondaryDrive.position, driveBayNames));
    xmlAddTextChild(element, "secondary_disk_letter", letterText(m_secondaryDriveLetter));
    writePath(element, "primary_path", m_overridePrimaryPath, m_primaryPath);
    writePath(element, "secondary_path", m_overrideSecondaryPath, m_secondaryPath);
}

void DriveAssignmentSettings::readXml(pugi::xml_node element)
{
    // A name the table does not know selects "single", which is code 0.
    const std::string mode = xmlText(xmlChild(element, "write_mode"));
    if (!mode.empty())
        setActiveWriteMode(nameToEnum(mode, writeModeNames));

    const pugi::xml_node primaryPath = xmlChild(element, "primary_path");
    setOverridePrimaryPath(xmlBool(xmlAttribute(primaryPath, "override").value()));
    setPrimaryPath(xmlText(primaryPath));
    if (const auto drive = readDrive(element, "primary_disk", "primary_disk_letter"))
        setActivePrimaryDrive(*drive);

    const pugi::xml_node secondaryPath = xmlChild(element, "secondary_path");
    setOverrideSecondaryPath(xmlBool(xmlAttribute(secondaryPath, "override").value()));
    setSecondaryPath(xmlText(secondaryPath));
    if (const auto drive = readDrive(element, "secondary_disk", "secondary_disk_letter"))
        setActiveSecondaryDrive(*drive);
}
