#pragma once
// What every enum proxy shares: storing a value only when it differs (so that the change signal
// fires once per real change), and looking a value up in a table of captions.

#include <span>

// Stores `value` and answers true when it differed from the stored one.
template <class T>
bool storeChanged(T& stored, const T& value)
{
    if (stored == value)
        return false;
    stored = value;
    return true;
}

struct ProxyCaption {
    int value;
    const char* text;
};

// The caption of `value`, or null when the table has none.
inline const char* captionOf(std::span<const ProxyCaption> table, int value)
{
    for (const ProxyCaption& entry : table) {
        if (entry.value == value)
            return entry.text;
    }
    return nullptr;
}
