#pragma once
// The rules for walking a folder on disk by its Unicode names: what each listed entry is (a
// link is never followed). Entries are addressed in the long-path form of base/file_names.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/file_names.h"

namespace ear {

// File attribute bits and the reparse tag bit as the file system reports them.
inline constexpr std::uint32_t kAttributeReadOnly = 0x1;
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeNormal = 0x80;
inline constexpr std::uint32_t kAttributeReparsePoint = 0x400;
inline constexpr std::uint32_t kReparseTagNameSurrogate = 0x20000000;

// True when the entry is a reparse point whose tag stands for another name (junction, symbolic
// link and the other name surrogates); reparseTag counts only with the reparse point bit. Tag 0
// is no tag at all (Wine lists a Unix symbolic link so): what cannot be shown to be a plain file
// or folder is taken for a link.
bool IsLink(std::uint32_t attributes, std::uint32_t reparseTag);

enum class EntryAction {
  kSkip,          // "." and ".."
  kRemoveLink,    // removed as the link itself; what it points to is never touched
  kDeleteFolder,  // a folder to go into (cloud placeholders and deduplicated folders too)
  kDeleteFile,
};

// reparseTag counts only when attributes hold the reparse point bit (the find data's dwReserved0).
EntryAction ActionFor(std::wstring_view name, std::uint32_t attributes, std::uint32_t reparseTag);

// The attributes to set so that the entry can be deleted, or 0 when they may stay: a read-only
// entry loses only that bit.
std::uint32_t WritableAttributes(std::uint32_t attributes);

}  // namespace ear
