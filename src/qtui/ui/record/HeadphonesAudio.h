#pragma once
// Which audio a channel sends to the headphones: a source (an encoder by its index, the input,
// the file played, the soundtrack, the deck or the signal generator) and the channel pair or
// item within it. The audio pages choose it with update(); the capture and playback managers
// route the headphone output from the two values.

#include <QObject>

#include <cstdint>

struct QmlModule;

class HeadphonesAudio : public QObject {
    Q_OBJECT
    Q_PROPERTY(Source source READ source NOTIFY audioChanged)
    Q_PROPERTY(uint index READ index NOTIFY audioChanged)

public:
    // Values from FirstEncoder to LastEncoder name an encoder by its index.
    enum Source {
        FirstEncoder = 0,
        LastEncoder = 65535,
        Input = 65536,
        File = 65537,
        Soundtrack = 65538,
        Deck = 65539,
        SignalGenerator = 65540,
    };
    Q_ENUM(Source)

    explicit HeadphonesAudio(Source source = FirstEncoder, QObject* parent = nullptr);

    Source source() const { return m_source; }
    uint index() const { return m_index; }

    // Stores both and emits audioChanged, unless both equal the stored ones.
    Q_INVOKABLE void update(HeadphonesAudio::Source source, uint index);

    static void registerQmlType(const QmlModule& module);

signals:
    void audioChanged();

private:
    Source m_source;
    uint32_t m_index = 0;
};
