/*
 * Keeps the headphone source and its index as one choice: update() stores both before its single
 * signal, so a listener does not see a new source with an old index.
 */
#include "qtui/ui/record/HeadphonesAudio.h"

#include "qtui/ui/QmlModule.h"

HeadphonesAudio::HeadphonesAudio(Source source, QObject* parent) : QObject(parent), m_source(source) {}

void HeadphonesAudio::update(HeadphonesAudio::Source source, uint index)
{
    if (source == m_source && index == m_index)
        return;
    m_source = source;
    m_index = index;
    emit audioChanged();
}

void HeadphonesAudio::registerQmlType(const QmlModule& module)
{
    module.uncreatable<HeadphonesAudio>("HeadphonesAudio");
}
