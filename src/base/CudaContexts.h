#pragma once
// The CUDA encode contexts the system makes at start-up, one context per GPU shared out as
// slots: four slots on a GPU of model 8, two on the first GPU of any other known model, none on
// the others. Their total is the number of NVENC engines that may run at once
// (cudaContextSlotCount). Encoders take a slot for their session and give it back.

#include "base/CudaDriver.h"

#include <memory>
#include <string>
#include <vector>

// Makes the contexts for the GPUs of `gpuModels` (the list index is the CUDA device index)
// through the driver in `driverFile`; a missing driver or GPU makes none. Returns the slot count.
int openCudaContexts(const std::vector<int>& gpuModels, const std::string& driverFile = kCudaDriverLibrary);
// Destroys the contexts; every slot must have been given back.
void closeCudaContexts();

// A free slot's context and its GPU index; null (GPU 0) when every slot is taken.
CUcontext acquireCudaContext(int& gpu);
void releaseCudaContext(CUcontext context, int gpu);

// The driver the contexts were made with; null when there are none.
std::shared_ptr<const CudaDriver> cudaContextDriver();
