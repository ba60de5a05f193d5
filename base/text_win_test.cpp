// The UTF-16 conversion under Wine, on a machine whose ANSI code page is 932 and, in a run
// of its own (EAR_EXPECT_FOREIGN_ACP set), on one whose page is not: the program's own text
// widens and narrows as Shift-JIS whatever the page; file-system text follows the page.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "base/text_win.h"

namespace ear {
namespace {

bool ForeignCodePage() { return std::getenv("EAR_EXPECT_FOREIGN_ACP") != nullptr; }

TEST(Text, RunsUnderTheExpectedCodePage) {
  if (ForeignCodePage()) {
    EXPECT_NE(GetACP(), 932u);
  } else {
    EXPECT_EQ(GetACP(), 932u);
  }
}

TEST(Text, ProgramTextIsShiftJisWhateverTheCodePage) {
  struct Case { std::string sjis; std::wstring wide; };
  const Case cases[] = {
      {"試験名表示位置", L"試験名表示位置"},
      {"\x83\x5C" "\x95\x5C", L"ソ表"},  // second bytes that are a backslash in ASCII
      {"\xB6\xC5", L"ｶﾅ"},                // half-width katakana: one byte each
      {"C:\\##TMP##\\", L"C:\\##TMP##\\"},
      {"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Widen(c.sjis), c.wide) << c.sjis;
    EXPECT_EQ(Narrow(c.wide), c.sjis) << c.sjis;
  }
}

TEST(Text, FileSystemTextFollowsTheAnsiCodePage) {
  EXPECT_EQ(Widen("abc", kFileSystemCodePage), L"abc");
  EXPECT_EQ(Narrow(L"abc", kFileSystemCodePage), "abc");
  if (ForeignCodePage()) {
    EXPECT_NE(Widen("\x83\x5C", kFileSystemCodePage), L"ソ");
  } else {
    EXPECT_EQ(Widen("\x83\x5C", kFileSystemCodePage), L"ソ");
    EXPECT_EQ(Narrow(L"ソ", kFileSystemCodePage), "\x83\x5C");
  }
}

// A name the page lacks must not come back as a look-alike that names another folder.
TEST(Text, NarrowExactlyRefusesLookAlikes) {
  struct Case { std::wstring wide; bool exact; std::string sjis; };
  const Case cases[] = {
      {L"C:\\試験\\ソ表", true, "C:\\\x8E\x8E\x8C\xB1\\\x83\x5C\x95\x5C"},
      {L"ＡＢＣ", true, "\x82\x60\x82\x61\x82\x62"},  // full-width letters are Shift-JIS of their own
      {L"100%完了", true, "100%\x8A\xAE\x97\xB9"},
      {L"", true, ""},
      {L"café", false, ""},     // best fit: "cafe"
      {L"a¥..¥x", false, ""},   // best fit: "a\..\x"
      {L"한국어", false, ""},
  };
  for (const Case& c : cases) {
    std::string bytes;
    EXPECT_EQ(NarrowExactly(c.wide, 932, bytes), c.exact) << c.sjis;
    if (c.exact) {
      EXPECT_EQ(bytes, c.sjis);
    }
  }
}

}  // namespace
}  // namespace ear
