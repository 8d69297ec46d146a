/*
 * Registers the entry, model and editor types, in that order, with one QML module.
 */
#include "qtui/ui/edl/EdlQmlTypes.h"

#include "qtui/ui/edl/EDLEditor.h"
#include "qtui/ui/edl/EDLEntry.h"
#include "qtui/ui/edl/EDLModel.h"

void registerEdlQmlTypes(const QmlModule& module)
{
    EDLEntry::registerQmlType(module);
    EDLModel::registerQmlType(module);
    EDLEditor::registerQmlType(module);
}
