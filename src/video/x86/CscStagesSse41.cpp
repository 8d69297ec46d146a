#include "video/x86/CscStagesKernel.h"

const CscStages& csc::sse41::cscStages() { return kStages; }
