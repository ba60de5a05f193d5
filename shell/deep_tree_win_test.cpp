// A package nested thousands of folders deep, walked by a program whose stack is kept small
// (see CMakeLists.txt): the measure of the longest path and the removal both go to the bottom.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/handle.h"
#include "base/text_win.h"
#include "package/package_tree_win.h"
#include "shell/self_removal_win.h"
#include "tests/wine/file_bytes.h"

namespace ear {
namespace {

// Deeper than a walk that recursed once a level could go within this test's stack; shallow
// enough that Wine can still name the bottom (Linux paths end at 4,096 bytes).
constexpr int kLevels = 1500;

TEST(DeepTree, MeasuredAndRemovedToTheBottom) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring package = std::wstring(L"\\\\?\\") + temp + L"ear-deep-" +
                               std::to_wstring(GetCurrentProcessId()) + L"\\##TMP##";
  ASSERT_TRUE(CreateDirectoryW(package.substr(0, package.rfind(L'\\')).c_str(), nullptr));
  std::wstring path = package;
  for (int level = 0; level <= kLevels; ++level) {
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << level << " " << GetLastError();
    path += L"\\d";
  }
  path.resize(path.size() - 2);
  const std::wstring bottom = path + L"\\x.txt";
  {
    const FileHandle file(CreateFileW(bottom.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY,
                                      nullptr));
    ASSERT_TRUE(file) << GetLastError();
  }
  const std::string packageBytes = Narrow(package.substr(4), kFileSystemCodePage);

  // "d\" for each level below the package, then the file's name.
  EXPECT_EQ(LongestPathInside(packageBytes), 2u * kLevels + 5);
  EXPECT_NO_THROW(DeleteFolderTree(packageBytes));
  EXPECT_FALSE(testing_win::Exists(package));
  RemoveDirectoryW(package.substr(0, package.rfind(L'\\')).c_str());
}

}  // namespace
}  // namespace ear
