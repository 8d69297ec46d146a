/*
 * Defines the abstract deck's destructor, which releases nothing of its own.
 */
#include "qtui/ui/channel/InsertDeck.h"

InsertDeck::~InsertDeck() = default;
