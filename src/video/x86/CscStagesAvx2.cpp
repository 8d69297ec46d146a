#include "video/x86/CscStagesKernel.h"

const CscStages& csc::avx2::cscStages() { return kStages; }
