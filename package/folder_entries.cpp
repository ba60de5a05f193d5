/*
 * Classifies each listed folder entry for a delete walk: IsLink reads the attribute bits and the
 * reparse tag, ActionFor uses it after skipping the two dot names, and WritableAttributes gives
 * the attributes to set before a read-only entry can be deleted.
 */
#include "package/folder_entries.h"

namespace ear {

bool IsLink(std::uint32_t attributes, std::uint32_t reparseTag) {
  return (attributes & kAttributeReparsePoint) != 0 &&
         (reparseTag == 0 || (reparseTag & kReparseTagNameSurrogate) != 0);
}

EntryAction ActionFor(std::wstring_view name, std::uint32_t attributes, std::uint32_t reparseTag) {
  // Only exact matches are skipped, so "..." or a name that merely starts with dots is an ordinary
  // entry.
  if (name == L"." || name == L"..") return EntryAction::kSkip;
  if (IsLink(attributes, reparseTag)) return EntryAction::kRemoveLink;
  return (attributes & kAttributeDirectory) != 0 ? EntryAction::kDeleteFolder : EntryAction::kDeleteFile;
}

std::uint32_t WritableAttributes(std::uint32_t attributes) {
  if ((attributes & kAttributeReadOnly) == 0) return 0;
  // Only the bits that can be set on an entry; none left is said as "normal".
  constexpr std::uint32_t kSettable = 0x1 | 0x2 | 0x4 | 0x20 | 0x100 | 0x1000 | 0x2000;
  const std::uint32_t kept = attributes & kSettable & ~kAttributeReadOnly;
  return kept != 0 ? kept : kAttributeNormal;
}

}  // namespace ear
