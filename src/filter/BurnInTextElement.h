#pragma once
// Keeps the text element that shows a character-output block on the overlay canvas in step
// with the block. `pictureSize` is the size in pixels of the picture the text is burnt into;
// the element holds the block's position and size in canvas units (half the picture's).
// Those who burn a block list in keep one element per block: they create it here, bring it up
// to date every frame and remove it with the block.

#include <QSize>

#include <cstdint>

class BaseBlockSettings;
class TextOverlayElement;
class TextOverlayList;

// (int)(extent x fraction) in picture pixels, saturated: a fraction far outside the picture,
// as a damaged project may hold, never overflows.
int32_t picturePosition(int extent, double fraction);

TextOverlayElement* createBurnInTextElement(TextOverlayList& list, const BaseBlockSettings& block,
                                            QSize pictureSize);
// Nothing for a null element. Only a change of font size, position or minimum size marks the
// element stale: colours are used as they are at every draw.
void updateBurnInTextElement(TextOverlayElement* element, const BaseBlockSettings& block,
                             QSize pictureSize);
// Deletes the element held by the slot, if any, and empties the slot.
void removeBurnInTextElement(TextOverlayElement*& elementSlot, TextOverlayList& list);
