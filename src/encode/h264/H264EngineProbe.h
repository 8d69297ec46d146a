#pragma once
// The start-up's report of the hardware H.264 engines: for each, what it looked for (the CUDA
// encode contexts and the NVIDIA encode library; a session of Intel's media SDK) and did not
// find, so that the log tells why recordings are coded by libx264.

void logH264HardwareEngines();
