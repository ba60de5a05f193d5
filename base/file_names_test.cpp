#include <gtest/gtest.h>

#include "base/file_names.h"

namespace ear {
namespace {

TEST(FileNames, LongPathForm) {
  struct Case {
    std::wstring path;
    std::wstring expected;
  };
  const Case cases[] = {
      {L"C:\\exam\\##TMP##", L"\\\\?\\C:\\exam\\##TMP##"},
      {L"\\\\server\\share\\exam\\##TMP##", L"\\\\?\\UNC\\server\\share\\exam\\##TMP##"},
      {L"\\\\?\\C:\\exam\\##TMP##", L"\\\\?\\C:\\exam\\##TMP##"},
      {L"\\\\?\\UNC\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
      {L"\\\\.\\C:\\exam", L"\\\\?\\C:\\exam"},
  };
  for (const Case& c : cases) EXPECT_EQ(LongPathForm(c.path), c.expected);
  EXPECT_EQ(JoinWide(L"\\\\?\\C:\\a", L"b."), L"\\\\?\\C:\\a\\b.");
  EXPECT_EQ(JoinWide(L"\\\\?\\C:\\", L"b"), L"\\\\?\\C:\\b");
}

// A temporary file's name gives back its process; no other name is taken for one, so that a
// user's file is never removed as a stale temporary file.
TEST(FileNames, TemporaryFilesAreKnownByTheirWholeName) {
  EXPECT_EQ(TemporaryFileName(".earcheck-", 0x1f4, 1), ".earcheck-1f4-1.tmp");
  EXPECT_EQ(TemporaryFileName("~", 0xffffffff, 999), "~ffffffff-999.tmp");
  struct Case {
    std::string name;
    std::optional<unsigned long> owner;
  };
  const Case cases[] = {
      {".earcheck-1f4-1.tmp", 0x1f4},
      {".earcheck-ffffffff-999.tmp", 0xffffffff},
      {".earcheck-1f4-1000.tmp", std::nullopt},  // beyond the attempts a writer makes
      {".earcheck-1f4-0.tmp", std::nullopt},
      {".earcheck-01f4-1.tmp", std::nullopt},  // never written with a leading zero
      {".earcheck-1F4-1.tmp", std::nullopt},
      {".earcheck-1f4-01.tmp", std::nullopt},
      {".earcheck-100000000-1.tmp", std::nullopt},
      {".earcheck--1.tmp", std::nullopt},
      {".earcheck-1f4-.tmp", std::nullopt},
      {".earcheck-1f4.tmp", std::nullopt},
      {".earcheck-1f4-1-2.tmp", std::nullopt},
      {".earcheck-1f4-1.tmp.bak", std::nullopt},
      {".earcheck-1f4-1.TMP", std::nullopt},
      {".earcheck-notes.tmp", std::nullopt},
      {"earcheck-1f4-1.tmp", std::nullopt},
      {"x.earcheck-1f4-1.tmp", std::nullopt},
      {".earcheck- 1f4-1.tmp", std::nullopt},
      {".earcheck-+1f4-1.tmp", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TemporaryFileOwner(c.name, ".earcheck-"), c.owner) << c.name;
}

}  // namespace
}  // namespace ear
