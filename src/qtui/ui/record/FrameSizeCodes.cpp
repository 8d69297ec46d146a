/*
 * Looks up a fixed pair of codes by size class, then by chosen frame size: class 2 with type 1
 * gives {4, 5}. Class 1 ignores the type, and an unlisted class gives {0, -1}, the struct's
 * default.
 */
#include "qtui/ui/record/FrameSizeCodes.h"

FrameSizeCodes frameSizeCodes(int frameSizeScale, int frameSizeType)
{
    switch (frameSizeScale) {
    case 1:
        return {4, 5};
    case 2:
        switch (frameSizeType) {
        case 0:
            return {3, 6};
        case 1:
            return {4, 5};
        case 2:
            return {5, 5};
        default:
            return {3, 5};
        }
    case 4:
        switch (frameSizeType) {
        case 0:
            return {0, 7};
        case 1:
            return {1, 16};
        case 2:
            return {2, 16};
        default:
            return {0, 16};
        }
    default:
        return {0, -1};
    }
}
