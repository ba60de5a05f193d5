#pragma once
// What the file system says of an entry, for IsOwnEntry (Windows only).
#include <string>

#include "package/own_entries.h"

namespace ear {

// The entry at path (CP932 bytes, absolute; a trailing separator is dropped) as its folder lists
// it, never followed if it is a link, and for a file the number of its names.
EntryFacts FactsOf(const std::string& path);

}  // namespace ear
