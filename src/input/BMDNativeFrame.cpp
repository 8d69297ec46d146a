/*
 * Ties a COM reference to the holder's own count: the constructor takes the reference, and the
 * release that reaches zero returns it and deletes the holder.
 */
#include "input/BMDNativeFrame.h"

BMDNativeFrame::BMDNativeFrame(IUnknown* object, BMDNativeFrame* rightEye) : m_object(object), m_rightEye(rightEye)
{
    m_object->AddRef();
}

BMDNativeFrame* BMDNativeFrame::hold(IUnknown* object, BMDNativeFrame* rightEye)
{
    return new BMDNativeFrame(object, rightEye);
}

uint32_t BMDNativeFrame::addRef()
{
    return ++m_refs;
}

uint32_t BMDNativeFrame::release()
{
    // Taken from the decrement itself, so one thread alone sees zero.
    const uint32_t left = --m_refs;
    if (left == 0) {
        m_object->Release();
        delete this;
    }
    return left;
}
