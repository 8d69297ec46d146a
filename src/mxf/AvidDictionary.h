#pragma once
// The AAF dictionary of Avid-style header metadata: the Dictionary set the Preface references,
// with the tagged value, data, container and codec definitions Avid applications look up.
// Codec definitions name their descriptor class by the InstanceUID of the class definition in
// the meta-dictionary, so the meta-dictionary is built first.

#include "mxf/MetadataSet.h"

#include <string>

namespace mxf {

class HeaderMetadata;

// Creates a Dictionary set in `header` holding the default definitions, in this order: the
// tagged value definition, fourteen data definitions, the container definitions, the legacy
// sound and picture data definitions again, and seven codec definitions. The set is not
// attached to the Preface.
MetadataSet* buildDefaultDictionary(HeaderMetadata& header);

// Appends a codec definition to `dictionary`. When the header metadata's meta-dictionary has
// a class definition identified by `descriptorClass`, the definition refers to it and carries
// its identification, name, an empty description and the one data definition; otherwise it
// stays without these items.
void addCodecDefinition(MetadataSet* dictionary, const Ul& identification, const std::string& name,
                        const Ul& dataDefinition, const Ul& descriptorClass);

} // namespace mxf
