#pragma once
// The creators of the process's reader factory, in the order they are tried.

#include "readers/MediaReaderFactory.h"

MediaReaderFactory::Creators makeReaderCreators();
