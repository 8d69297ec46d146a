#include "qtui/ui/PageControllers.h"
