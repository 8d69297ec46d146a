#pragma once
// Header metadata in the form Avid applications read: a data model of its own holding the
// baseline and Avid's extensions, the Avid set classes for sets that are read, and the AAF
// meta-dictionary and dictionary built with the default content.
//
// Build order: make the header metadata, build the meta-dictionary, make the Preface and the
// rest, then build the dictionary (codec definitions refer to the meta-dictionary's classes).

#include "mxf/HeaderMetadata.h"

namespace mxf {

class AvidHeaderMetadataEx : public HeaderMetadata {
public:
    // Tape descriptors, CDCI and wave descriptors and tagged values, made or read, come back
    // as TapeDescriptor, AvidCDCIEssenceDescriptor, AvidWaveAudioDescriptor and AvidTaggedValue.
    AvidHeaderMetadataEx();

    // Builds the meta-dictionary with the default content; the local tags of its properties
    // are fixed for every later write. Returns the MetaDictionary set.
    MetadataSet* createDefaultMetaDictionary();
    // Builds the default dictionary and makes it the Preface's Dictionary. Returns it.
    MetadataSet* createDefaultDictionary(Preface* preface);

    // Reads header metadata as readers of Avid files want it: without the meta-dictionary and
    // the dictionary (and the references to them), and with the AAF legacy data definitions of
    // components in their SMPTE form. Failures throw as read() does.
    void readFiltered(MxfFile& file, uint64_t headerByteCount);
};

} // namespace mxf
