/*
 * Keeps the encoder number and count of a page, and signals each just when its value differs from
 * the old one.
 */
#include "qtui/EncoderSpecificController.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/UIStack.h"

void EncoderSpecificController::setEncoderIndex(size_t index)
{
    if (index == m_encoderIndex)
        return;
    m_encoderIndex = index;
    emit encoderIndexChanged();
}

void EncoderSpecificController::setEncodersSize(size_t size)
{
    if (size == m_encodersSize)
        return;
    m_encodersSize = size;
    emit encodersSizeChanged();
}

bool EncoderSpecificController::open(size_t encoderIndex)
{
    // The index is set before the push, so activation hooks run by it see the new encoder. It is
    // not put back if the push returns false.
    setEncoderIndex(encoderIndex);
    return stack()->push(this);
}

void EncoderSpecificController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<EncoderSpecificController>("EncoderSpecificController");
}
