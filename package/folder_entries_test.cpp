#include <gtest/gtest.h>

#include "package/folder_entries.h"

namespace ear {
namespace {

// Which reparse points are links: only the name surrogates (and a point without a tag, as Wine
// lists a Unix symbolic link). Placeholders of cloud-synced folders and deduplicated files are
// plain files and folders: emptied and deleted like any other.
TEST(FolderEntries, OnlyNameSurrogatesAreLinks) {
  struct Case {
    const char* label;
    std::uint32_t tag;
    bool link;
  };
  const Case cases[] = {
      {"mount point, junction", 0xA0000003, true},
      {"symbolic link", 0xA000000C, true},
      {"global reparse", 0xA0000019, true},
      {"Linux subsystem symbolic link", 0xA000001D, true},
      {"container isolation link", 0xA0001027, true},
      {"no tag (Wine's Unix symbolic link)", 0x00000000, true},
      {"cloud files", 0x9000001A, false},
      {"cloud files, variant 1", 0x9000101A, false},
      {"cloud files, variant F", 0x9000F01A, false},
      {"projected file system", 0x9000001C, false},
      {"deduplication", 0x80000013, false},
      {"single-instance storage", 0x80000007, false},
      {"hierarchical storage", 0xC0000004, false},
      {"compressed (WOF)", 0x80000017, false},
      {"app execution alias", 0x8000001B, false},
      {"Unix domain socket", 0x80000023, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(IsLink(kAttributeReparsePoint, c.tag), c.link);
    for (const std::uint32_t kind : {kAttributeDirectory, std::uint32_t{0x20}}) {
      const EntryAction plain = kind == kAttributeDirectory ? EntryAction::kDeleteFolder : EntryAction::kDeleteFile;
      EXPECT_EQ(ActionFor(L"x", kind | kAttributeReparsePoint, c.tag), c.link ? EntryAction::kRemoveLink : plain);
      // Without the reparse point bit the tag field means nothing.
      EXPECT_EQ(ActionFor(L"x", kind, c.tag), plain);
    }
  }
}

// One row or more for each way out of ActionFor: names that only look like "." or ".." are
// entries like any other, and a link is removed as itself whether it stands for a folder or a
// file (a symbolic link to the centre's master system.ini goes, the master stays).
TEST(FolderEntries, WhatIsDoneWithEachEntry) {
  constexpr std::uint32_t kSymbolicLink = 0xA000000C, kJunction = 0xA0000003, kCloudFiles = 0x9000001A;
  struct Case {
    std::wstring name;
    std::uint32_t attributes;
    std::uint32_t tag;
    EntryAction action;
  };
  const Case cases[] = {
      {L".", kAttributeDirectory, 0, EntryAction::kSkip},
      {L"..", kAttributeDirectory, 0, EntryAction::kSkip},
      {L"system.ini", 0x20 | kAttributeReparsePoint, kSymbolicLink, EntryAction::kRemoveLink},
      {L"system", kAttributeDirectory | kAttributeReparsePoint, kJunction, EntryAction::kRemoveLink},
      {L"..", kAttributeDirectory | kAttributeReparsePoint, kJunction, EntryAction::kSkip},
      {L"...", kAttributeDirectory, 0, EntryAction::kDeleteFolder},
      {L"..\u00a5..", kAttributeDirectory, 0, EntryAction::kDeleteFolder},
      {L"trail ", kAttributeDirectory | kAttributeReadOnly, 0, EntryAction::kDeleteFolder},
      {L"Desktop", kAttributeDirectory | kAttributeReparsePoint, kCloudFiles, EntryAction::kDeleteFolder},
      {L"..\u00a5..\u00a5victim.txt", 0x20, 0, EntryAction::kDeleteFile},
      {L"trail.", kAttributeReadOnly | 0x2 | 0x4, 0, EntryAction::kDeleteFile},
      {L"photo.jpg", 0x20 | kAttributeReparsePoint, kCloudFiles, EntryAction::kDeleteFile},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ActionFor(c.name, c.attributes, c.tag), c.action) << std::hex << c.attributes << " " << c.tag;
  }
}

TEST(FolderEntries, ReadOnlyEntriesLoseOnlyThatBit) {
  struct Case {
    std::uint32_t attributes;
    std::uint32_t writable;
  };
  const Case cases[] = {
      {0x20, 0},                                   // writable already: left alone
      {kAttributeDirectory, 0},
      {kAttributeReadOnly, kAttributeNormal},      // nothing else: "normal"
      {kAttributeReadOnly | 0x20, 0x20},
      {kAttributeReadOnly | 0x2 | 0x4 | 0x20, 0x2 | 0x4 | 0x20},
      // The kind bits (folder, reparse point) cannot be set: never handed back.
      {kAttributeReadOnly | kAttributeDirectory, kAttributeNormal},
      {kAttributeReadOnly | kAttributeDirectory | kAttributeReparsePoint | 0x2, 0x2},
  };
  for (const Case& c : cases) EXPECT_EQ(WritableAttributes(c.attributes), c.writable) << std::hex << c.attributes;
}

}  // namespace
}  // namespace ear
