// A package nested hundreds of folders deep, walked with little of the thread's stack left: the
// measure of the longest path and the removal both go to the bottom. (A walk that recursed once
// a level would need about a kilobyte a level.)
#include <windows.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <string>

#include "base/error.h"
#include "base/handle.h"
#include "base/text_win.h"
#include "package/package_tree_win.h"
#include "shell/self_removal_win.h"
#include "tests/wine/file_bytes.h"

namespace ear {
namespace {

// Wine gives every thread at least 1 MiB of stack whatever the program asks for, and its time to
// name a folder grows with the depth: the stack is used up here instead, down to kStackLeft.
constexpr int kLevels = 250;
constexpr std::size_t kStackLeft = 64 * 1024;

template <class Walk>
void WithLittleStack(Walk walk) {
  MEMORY_BASIC_INFORMATION stack = {};
  ASSERT_NE(VirtualQuery(&stack, &stack, sizeof stack), 0u);
  const auto here = reinterpret_cast<std::uintptr_t>(&stack);
  const auto bottom = reinterpret_cast<std::uintptr_t>(stack.AllocationBase);
  ASSERT_GT(here - bottom, 2 * kStackLeft);
  volatile char* used = static_cast<volatile char*>(alloca(here - bottom - kStackLeft));
  used[0] = 0;
  walk();
}

TEST(DeepTree, MeasuredAndRemovedToTheBottom) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(L"\\\\?\\") + temp + L"ear-deep-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring package = folder + L"\\##TMP##";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  std::wstring path = package;
  for (int level = 0; level <= kLevels; ++level) {
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << level << " " << GetLastError();
    path += L"\\d";
  }
  path.resize(path.size() - 2);
  {
    const FileHandle file(CreateFileW((path + L"\\x.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_READONLY, nullptr));
    ASSERT_TRUE(file) << GetLastError();
  }
  const std::string packageBytes = Narrow(package.substr(4), kFileSystemCodePage);

  std::size_t longest = 0;
  WithLittleStack([&] { longest = LongestPathInside(packageBytes); });
  // "d\" for each level below the package, then the file's name.
  EXPECT_EQ(longest, 2u * kLevels + 5);
  std::string error = "none";
  WithLittleStack([&] {
    try {
      DeleteFolderTree(packageBytes);
    } catch (const Error& e) {
      error = e.Message();
    }
  });
  EXPECT_EQ(error, "none");
  EXPECT_FALSE(testing_win::Exists(package));
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace ear
