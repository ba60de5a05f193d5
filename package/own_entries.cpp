/*
 * Checks in a fixed order: a missing entry is its own, a link never is, a folder always is, and a
 * file only when it has exactly one counted name.
 */
#include "package/own_entries.h"

#include "package/folder_entries.h"

namespace ear {

bool IsOwnEntry(const EntryFacts& facts) {
  if (!facts.exists) return true;
  if (IsLink(facts.attributes, facts.reparseTag)) return false;
  if ((facts.attributes & kAttributeDirectory) != 0) return true;
  return facts.fileLinks == 1u;
}

}  // namespace ear
