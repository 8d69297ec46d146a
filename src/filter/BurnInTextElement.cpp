#include "filter/BurnInTextElement.h"

#include "filter/TextOverlayList.h"
#include "settings/BaseBlockSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

void setMinSize(TextOverlayElement& element, const BaseBlockSettings& block)
{
    element.setMinWidth(frameToCanvas(block.width()));
    element.setMinHeight(frameToCanvas(block.height()));
}

} // namespace

int32_t picturePosition(int extent, double fraction)
{
    const double position = extent * fraction;
    if (std::isnan(position))
        return 0;
    using Limits = std::numeric_limits<int32_t>;
    return int32_t(std::clamp(position, double(Limits::min()), double(Limits::max())));
}

TextOverlayElement* createBurnInTextElement(TextOverlayList& list, const BaseBlockSettings& block,
                                            QSize pictureSize)
{
    TextOverlayElement* element = list.createElement(
        block.fontFamily().toStdString(), int32_t(block.fontSize()), block.textColor().rgba(),
        block.backColor().rgba(), picturePosition(pictureSize.width(), block.x()),
        picturePosition(pictureSize.height(), block.y()));
    setMinSize(*element, block);
    return element;
}

void updateBurnInTextElement(TextOverlayElement* element, const BaseBlockSettings& block,
                             QSize pictureSize)
{
    if (!element)
        return;
    element->setX(frameToCanvas(picturePosition(pictureSize.width(), block.x())));
    element->setY(frameToCanvas(picturePosition(pictureSize.height(), block.y())));
    element->setBackgroundColour(block.backColor().rgba());
    element->setTextColour(block.textColor().rgba());
    element->setFontSize(int32_t(block.fontSize()));
    setMinSize(*element, block);
}

void removeBurnInTextElement(TextOverlayElement*& elementSlot, TextOverlayList& list)
{
    if (!elementSlot)
        return;
    list.removeElement(elementSlot);
    elementSlot = nullptr;
}
