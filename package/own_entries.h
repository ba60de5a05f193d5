#pragma once
// Whether an entry that the hand-over writes or renames is the package's own, decided from what
// the file system says of it (gathered by own_entries_win.h).
#include <cstdint>
#include <optional>

namespace ear {

struct EntryFacts {
  bool exists = false;
  std::uint32_t attributes = 0;             // the entry's own, a link's not its target's
  std::uint32_t reparseTag = 0;             // counts only with the reparse point bit
  std::optional<std::uint32_t> fileLinks;   // a file's names (hard links); none when not asked
};

// A missing entry is made anew and is its own. A link (a reparse point that stands for another
// name) is not: a write goes into its target and a rename may move the target. Nor is a file that
// other names share, or one whose names could not be counted: its bytes are another file's too.
bool IsOwnEntry(const EntryFacts& facts);

}  // namespace ear
