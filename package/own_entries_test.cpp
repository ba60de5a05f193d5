/*
 * Checks IsOwnEntry against a table of entry facts. A missing entry counts as the package's own,
 * and so do a plain folder whatever its link count and a file with exactly one name. Links, files
 * with other names, and files whose names could not be counted do not.
 */
#include <gtest/gtest.h>

#include "package/own_entries.h"

namespace ear {
namespace {

TEST(OwnEntries, LinksAndSharedFilesAreNotThePackagesOwn) {
  constexpr std::uint32_t kDir = 0x10, kFile = 0x20, kReparse = 0x400;
  // The facts read in order: exists, attributes, reparse tag, file link count. Left out, they are
  // zero, so {} is a missing entry and {true, kFile} a file whose link count is 0.
  struct Case { const char* what; EntryFacts facts; bool own; };
  const Case cases[] = {
      {"missing: made anew", {}, true},
      {"a folder", {true, kDir}, true},
      // A folder's link count is its subfolders' under Wine: it says nothing of other names.
      {"a folder with subfolders", {true, kDir, 0, 5}, true},
      {"a junction", {true, kDir | kReparse, 0xA0000003}, false},
      {"a folder symbolic link", {true, kDir | kReparse, 0xA000000C}, false},
      {"a Unix link to a folder under Wine (no tag)", {true, kDir | kReparse, 0}, false},
      {"a cloud placeholder folder", {true, kDir | kReparse, 0x9000601A}, true},
      {"a file of one name", {true, kFile, 0, 1}, true},
      {"a file hard-linked elsewhere", {true, kFile, 0, 2}, false},
      {"a file whose names could not be counted", {true, kFile}, false},
      {"a file symbolic link", {true, kFile | kReparse, 0xA000000C, 1}, false},
      {"a deduplicated file", {true, kFile | kReparse, 0x80000013, 1}, true},
  };
  // Each case's label goes with a failure, so a wrong row is named.
  for (const Case& c : cases) EXPECT_EQ(IsOwnEntry(c.facts), c.own) << c.what;
}

}  // namespace
}  // namespace ear
