/*
 * Holds which encoder a page shows and how many there are, announcing either value only when it
 * really changes.
 */
#include "qtui/PerEncoderController.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/UIStack.h"

void PerEncoderController::setEncoderIndex(size_t index)
{
    if (index == m_encoderIndex)
        return;
    m_encoderIndex = index;
    emit encoderIndexChanged();
}

void PerEncoderController::setEncodersSize(size_t size)
{
    if (size == m_encodersSize)
        return;
    m_encodersSize = size;
    emit encodersSizeChanged();
}

bool PerEncoderController::open(size_t encoderIndex)
{
    // Set before the push so the page opens on the right encoder; the index stays changed even if
    // push returns false.
    setEncoderIndex(encoderIndex);
    return stack()->push(this);
}

void PerEncoderController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<PerEncoderController>("PerEncoderController");
}
