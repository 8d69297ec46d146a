#include "mxf/AvidHeaderMetadata.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidDictionary.h"
#include "mxf/AvidExtensionModel.h"
#include "mxf/AvidMetaDictionary.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfStructuralSets.h"

namespace mxf {

namespace {

std::shared_ptr<DataModel> avidDataModel()
{
    auto model = std::make_shared<DataModel>();
    model->loadBaseline();
    loadAvidExtensions(*model);
    model->finalise();
    return model;
}

} // namespace

AvidHeaderMetadataEx::AvidHeaderMetadataEx() : HeaderMetadata(avidDataModel())
{
    registerAvidSetClasses(*this);
}

MetadataSet* AvidHeaderMetadataEx::createDefaultMetaDictionary()
{
    MetaDictionaryBuilder builder(*this);
    addDefaultMetaDictionary(builder);
    return builder.finalise();
}

MetadataSet* AvidHeaderMetadataEx::createDefaultDictionary(Preface* preface)
{
    MetadataSet* dictionary = buildDefaultDictionary(*this);
    preface->setRef("Dictionary", dictionary);
    return dictionary;
}

void AvidHeaderMetadataEx::readFiltered(MxfFile& file, uint64_t headerByteCount)
{
    ReadOptions options;
    for (const char* className : {"MetaDictionary", "MetaDefinition", "Dictionary", "DefinitionObject"})
        options.droppedClasses.push_back(dataModel().findSetDef(className)->key);
    read(file, headerByteCount, options);
    for (MetadataSet* set : findSets(dataModel().findSetDef("StructuralComponent")->key, true)) {
        if (set->haveItem("DataDefinition"))
            set->set<Ul>("DataDefinition", toSmpteDataDefinition(set->get<Ul>("DataDefinition")));
    }
}

} // namespace mxf
