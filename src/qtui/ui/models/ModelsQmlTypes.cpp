#include "qtui/ui/models/ModelsQmlTypes.h"

#include "qtui/ui/models/AudioChannel.h"
#include "qtui/ui/models/DurationTimecodeProxy.h"
#include "qtui/ui/models/LogEntry.h"
#include "qtui/ui/models/LogEntryFilterModel.h"
#include "qtui/ui/models/LogEntryModel.h"
#include "qtui/ui/models/ProjectModel.h"
#include "qtui/ui/models/TabManager.h"
#include "qtui/ui/QmlModule.h"

#include <QAbstractItemModel>

void registerModelsQmlTypes(const QmlModule& module)
{
    LogEntry::registerQmlType(module);
    // The base of every model, which pages name as the type of a model property.
    module.uncreatable<QAbstractItemModel>("QAbstractItemModel");
    LogEntryModel::registerQmlType(module);
    LogEntryFilterModel::registerQmlType(module);
    TabManager::registerQmlType(module);
    ProjectModel::registerQmlType(module);
    DurationTimecodeProxy::registerQmlType(module);
    AudioChannel::registerQmlType(module);
    PhonesGain::registerQmlType(module);
}
