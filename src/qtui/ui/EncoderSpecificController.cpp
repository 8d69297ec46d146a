/*
 * Keeps the chosen encoder index and encoder count, signalling real changes only, and opens the
 * controller by pushing itself on the view stack.
 */
#include "qtui/ui/EncoderSpecificController.h"

#include "qtui/ui/UIStack.h"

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
    // Set before the push, so the page opens on the right encoder; the index stays changed even if
    // push returns false.
    setEncoderIndex(encoderIndex);
    return stack()->push(this);
}
