#pragma once
// The controller of a page that shows one encoder of the current channel.

#include "qtui/Controller.h"

#include <cstddef>

struct QmlModule;

class EncoderSpecificController : public Controller {
    Q_OBJECT
    // 64-bit in QML's eyes: QML turns qulonglong into a number, but not the unsigned long that
    // size_t is on this platform.
    Q_PROPERTY(qulonglong encoderIndex READ encoderIndex WRITE setEncoderIndex NOTIFY encoderIndexChanged)
    Q_PROPERTY(qulonglong encodersSize READ encodersSize WRITE setEncodersSize NOTIFY encodersSizeChanged)

public:
    using Controller::Controller;

    size_t encoderIndex() const { return m_encoderIndex; }
    void setEncoderIndex(size_t index);
    size_t encodersSize() const { return m_encodersSize; }
    void setEncodersSize(size_t size);

    static void registerQmlType(const QmlModule& module);

public slots:
    // Selects the encoder, then opens the page.
    bool open(size_t encoderIndex);

signals:
    void encoderIndexChanged();
    void encodersSizeChanged();

private:
    size_t m_encoderIndex = 0;
    size_t m_encodersSize = 2;
};
