#pragma once
// Whether the vector kernels of this folder run. Each has a scalar twin that gives the same
// bytes; the vector form is used when the processor has SSE4.1, unless it is switched off.

bool videoSimdEnabled();
// Switching on takes effect only on a processor with SSE4.1. Not meant to be flipped while
// conversions run on other threads (tests and diagnostics).
void setVideoSimdEnabled(bool enabled);
