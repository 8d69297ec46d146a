/*
 * Forwards QML reads and writes to the level store and caches no level or gain, so a getter
 * returns what the store holds at that moment. The store is held by a bare pointer and must
 * outlive the calls made through it.
 */
#include "qtui/ui/models/AudioChannel.h"

#include "filter/TessarayAudioStats.h"
#include "qtui/ui/QmlModule.h"

AudioChannel::AudioChannel(size_t index, TessarayAudioStats* stats, QObject* parent)
    : QObject(parent), m_index(index), m_stats(stats)
{
    // One store signal serves every channel object, so a change in one channel makes the bindings
    // of all of them read again.
    connect(stats, &TessarayAudioStats::dataChanged, this, &AudioChannel::dataChanged);
}

float AudioChannel::peak() const { return m_stats->peak(m_index); }

float AudioChannel::rms() const { return m_stats->rms(m_index); }

float AudioChannel::heldPeak() const { return m_stats->heldPeak(m_index); }

float AudioChannel::gain() const { return m_stats->gain(m_index); }

void AudioChannel::setGain(float gain) { m_stats->setGain(m_index, gain); }

void AudioChannel::setMuted(bool muted) { m_stats->setMuted(m_index, muted); }

size_t AudioChannel::channelsUsed() const { return m_stats->channelCount(); }

void AudioChannel::registerQmlType(const QmlModule& module) { module.uncreatable<AudioChannel>("AudioChannel"); }

PhonesGain::PhonesGain(TessarayAudioStats* stats, QObject* parent) : QObject(parent), m_stats(stats)
{
    connect(stats, &TessarayAudioStats::dataChanged, this, &PhonesGain::dataChanged);
}

float PhonesGain::gain() const { return m_stats->masterGain(); }

void PhonesGain::setGain(float gain) { m_stats->setMasterGain(gain); }

void PhonesGain::registerQmlType(const QmlModule& module) { module.uncreatable<PhonesGain>("PhonesGain"); }
