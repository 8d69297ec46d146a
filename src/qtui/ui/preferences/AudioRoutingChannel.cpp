/*
 * Keeps almost no state: routing and gain are read from the model at each call, meter values from
 * the bound AudioChannel. The constructor relays the model's change signals so that QML reads
 * those properties again, and bind() does the same for the meters. A setGain call only asks the
 * model, whose levelsChanged then comes back as gainChanged.
 */
#include "qtui/ui/preferences/AudioRoutingChannel.h"

#include "qtui/ui/models/AudioChannel.h"
#include "qtui/ui/preferences/AudioRoutingModel.h"

#include <cassert>

AudioRoutingChannel::AudioRoutingChannel(int index, AudioRoutingModel* model)
    : QObject(model), m_index(index), m_model(model)
{
    connect(model, &AudioRoutingModel::levelsChanged, this, &AudioRoutingChannel::gainChanged);
    connect(model, &AudioRoutingModel::channelsChanged, this, &AudioRoutingChannel::valueChanged);
}

// Routed channels are numbered without gaps from 0, so with four of them indexes 0 to 3 are
// enabled.
bool AudioRoutingChannel::enabled() const { return m_index < m_model->outSize(); }

int AudioRoutingChannel::type() const
{
    const TessarayAudioRoutingData& channels = m_model->routing();
    return size_t(m_index) < channels.size() ? channels[size_t(m_index)].source : AudioRoutingModel::Off;
}

int AudioRoutingChannel::value() const
{
    const TessarayAudioRoutingData& channels = m_model->routing();
    return size_t(m_index) < channels.size() ? channels[size_t(m_index)].value : 0;
}

void AudioRoutingChannel::setLinked(bool linked)
{
    if (linked == m_linked)
        return;
    m_linked = linked;
    emit linkedChanged();
}

// The QPointer turns null when the AudioChannel is destroyed, so the meters fall back to 0.
float AudioRoutingChannel::peak() const { return m_input ? m_input->peak() : 0.0f; }

float AudioRoutingChannel::rms() const { return m_input ? m_input->rms() : 0.0f; }

float AudioRoutingChannel::heldPeak() const { return m_input ? m_input->heldPeak() : 0.0f; }

unsigned AudioRoutingChannel::channelsUsed() const { return m_input ? unsigned(m_input->channelsUsed()) : 0u; }

float AudioRoutingChannel::gain() const { return m_model->level(m_index); }

void AudioRoutingChannel::setGain(float gain) { m_model->setLevel(m_index, gain); }

void AudioRoutingChannel::bind(AudioChannel* input)
{
    assert(input);
    if (input == m_input)
        return;
    // Without this the former input would go on triggering dataChanged here.
    if (m_input)
        disconnect(m_input, &AudioChannel::dataChanged, this, &AudioRoutingChannel::dataChanged);
    m_input = input;
    connect(m_input, &AudioChannel::dataChanged, this, &AudioRoutingChannel::dataChanged);
    emit dataChanged();
}
