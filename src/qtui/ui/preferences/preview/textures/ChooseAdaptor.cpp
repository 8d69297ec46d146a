/*
 * Turns two optional preview managers into one adaptor. Tables that fail the checks count as
 * absent, so the number of usable ones decides between the double, single and plain adaptor.
 */
#include "qtui/ui/preferences/preview/textures/ChooseAdaptor.h"

#include "filter/LUTProcessor.h"
#include "qtui/ui/preferences/preview/textures/LutAdaptor.h"
#include "qtui/ui/preferences/preview/textures/PreviewManager.h"

#include <memory>

namespace {

// The manager's table when it is switched on and holds the whole grid; every LUT object of the
// system is a 3D table.
std::shared_ptr<LUTProcessor> usableLut(const PreviewManager* manager)
{
    std::shared_ptr<LUTProcessor> lut = manager ? manager->lut() : nullptr;
    if (!lut || !lut->isValid() || !lut->getTable() || lut->getGridSize() <= 0)
        return nullptr;
    // 64-bit arithmetic keeps the product from overflowing for large grids. A grid of 33 needs 33
    // x 33 x 33 x 3 x 2 = 215622 bytes; a smaller table is refused, since its grid would be read
    // past the end.
    const int64_t n = lut->getGridSize();
    return lut->getTableSize() >= n * n * n * 3 * int64_t(sizeof(uint16_t)) ? lut : nullptr;
}

bool flipH(const PreviewManager* manager)
{
    return manager && manager->flipH();
}

bool flipV(const PreviewManager* manager)
{
    return manager && manager->flipV();
}

Adaptor* adaptorFor(const LUTProcessor* first, const LUTProcessor* second)
{
    if (first && second)
        return new DoubleLutAdaptor(LutKind::ThreeD, first->getGridSize(), first->getTable(), LutKind::ThreeD,
                                    second->getGridSize(), second->getTable());
    // With a single table it does not matter which manager it came from.
    if (const LUTProcessor* only = first ? first : second)
        return new LutAdaptor(LutKind::ThreeD, only->getGridSize(), only->getTable());
    return new SimpleAdaptor();
}

} // namespace

Adaptor* chooseAdaptor(const PreviewManager* eye, const PreviewManager* main)
{
    // These shared pointers keep the tables alive until the adaptor has been constructed from the
    // raw pointers.
    const std::shared_ptr<LUTProcessor> eyeLut = usableLut(eye);
    const std::shared_ptr<LUTProcessor> mainLut = usableLut(main);
    Adaptor* adaptor = adaptorFor(eyeLut.get(), mainLut.get());
    // Two flips in the same direction undo each other, so only a difference flips; a null manager
    // counts as not flipped.
    adaptor->flipH = flipH(eye) != flipH(main);
    adaptor->flipV = flipV(eye) != flipV(main);
    return adaptor;
}
