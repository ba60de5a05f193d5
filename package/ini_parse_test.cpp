/*
 * Checks the profile reader against shared and hand-built texts. It runs ReadIniText over a table
 * of cases, and FindIniValue on missing, empty, NUL-cut and long values. It also covers
 * IniHoldsWrittenValue on files cut or changed after a write, line numbering across CR, LF and CR
 * LF, IniEntries splitting, and the two Shift-JIS scans. Table tests run every row and tag a
 * failure with its label or text.
 */
#include <gtest/gtest.h>

#include "package/ini_parse.h"
#include "package/ini_parse_cases.h"

namespace ear {
namespace {

TEST(IniParse, ReadsWhatTheProfileReaderReads) {
  for (const auto& c : ini_cases::kCases) {
    // c.what names the failing row.
    EXPECT_EQ(ReadIniText(c.text, c.section, c.key), c.expected) << c.what;
  }
}

TEST(IniParse, MissingAndEmptyDifferOnlyBeforeTheDefault) {
  // An empty value is "" while a missing key is nullopt; ReadIniText's default is what makes them
  // alike.
  EXPECT_EQ(FindIniValue("[s]\r\nk=\r\n", "s", "k"), std::optional<std::string>(""));
  EXPECT_EQ(FindIniValue("[s]\r\n", "s", "k"), std::nullopt);
  // Here the C string itself stops at the NUL. The next check passes a length of 11, so the NUL
  // and "b" reach FindIniValue and its own cut is what gets tested.
  EXPECT_EQ(FindIniValue("[s]\r\nk=a\0b\r\n", "s", "k"), std::optional<std::string>("a"));
  EXPECT_EQ(FindIniValue(std::string_view("[s]\r\nk=a\0b\r\n", 11), "s", "k"), std::optional<std::string>("a"));
  // No length limit applies here: a 3000-byte value comes back whole.
  EXPECT_EQ(FindIniValue("[s]\r\nk=" + std::string(3000, 'x'), "s", "k")->size(), 3000u);
}

TEST(IniParse, AWrittenValueReadsBackOnlyWhereTheFileHoldsIt) {
#define SHIKEN "\x8e\xf3\x8c\xb1\x8e\xd2\x8f\xee\x95\xf1"  // 受験者情報
#define KAICD "\x89\xef\x8f\xea\x83\x52\x81\x5b\x83\x68"  // 会場コード
  struct Case { const char* what; std::string file; std::string value; bool holds; };
  const std::string head = "[" SHIKEN "]\r\n";
  // Each row is a file state after a write under the section and key named by the two byte-string
  // macros. A row holds only when the key reads back with the value a fresh "key=value" line
  // gives.
  const Case cases[] = {
      {"as written", head + KAICD "=12345\r\n", "12345", true},
      {"after other keys", head + "x=1\r\n" KAICD "=12345\r\ny=2\r\n", "12345", true},
      {"an empty file (a full disk)", "", "12345", false},
      {"cut before the key", head + "x=1\r\n", "12345", false},
      {"cut inside the value", head + KAICD "=123", "12345", false},
      {"an old value", head + KAICD "=54321\r\n", "12345", false},
      {"in another section", "[x]\r\n" KAICD "=12345\r\n", "12345", false},
      // The reader drops blanks and a pair of quotes in the written line as in the file.
      {"leading blanks as typed", head + KAICD "=   12\r\n", "   12", true},
      {"quotes as typed", head + KAICD "=\"12345\"\r\n", "\"12345\"", true},
      {"a value of blanks", head + KAICD "=  \r\n", "  ", true},
      {"a value of blanks, key missing", head, "  ", false},
      {"a UTF-16 file", ini_cases::Utf16(u"\uFEFF[\u53D7\u9A13\u8005\u60C5\u5831]\r\n"
                                          u"\u4F1A\u5834\u30B3\u30FC\u30C9=\u5C71\u7530\r\n"), YAMADA, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IniHoldsWrittenValue(c.file, SHIKEN, KAICD, c.value), c.holds) << c.what;
#undef SHIKEN
#undef KAICD
}

TEST(IniParse, LineNumbers) {
  const std::string text = "[s]\r\n\r\nk=1\nj=2\rm=3";
  EXPECT_EQ(FindIniLine(text, "s", "k"), 3);
  EXPECT_EQ(FindIniLine(text, "s", "j"), 4);
  EXPECT_EQ(FindIniLine(text, "s", "m"), 5);
  EXPECT_EQ(FindIniLine(text, "s", "x"), 0);
}

TEST(IniParse, EntriesInOrderWithTheirLines) {
  struct Want { bool section; std::string name, value; int line; };
  const std::vector<Want> want = {
      {false, "k", "above", 1}, {true, "s", "", 3}, {false, "abb", "a = b", 4}, {false, "flag", "", 5},
      {true, "[x", "", 6}, {false, "k", "", 7},
  };
  // Covers a key above any section, a section with spaces and a trailing note, a value holding its
  // own "=", a key without "=", and "[[x]" whose name keeps the inner "[". The text ends in "k="
  // with no line end.
  const std::vector<IniEntry> got = IniEntries("k=above\r\n\r\n [ s ] ; note\r\nabb = a = b \nflag\r[[x]\r\nk=");
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].section, want[i].section) << i;
    EXPECT_EQ(got[i].name, want[i].name) << i;
    EXPECT_EQ(got[i].value, want[i].value) << i;
    EXPECT_EQ(got[i].line, want[i].line) << i;
  }
  EXPECT_TRUE(SameIniName("abb", "ABB"));
  EXPECT_FALSE(SameIniName("ａｂｂ", "ＡＢＢ"));  // only ASCII letters fold
}

TEST(IniParse, InvalidShiftJisLines) {
  struct Case { std::string text; std::vector<int> lines; };
  const Case cases[] = {
      {"[s]\r\nk=" HYO SO "\xb1\r\n", {}},            // two-byte and half-width kana
      {"a\r\nb\x80\r\nc\r\n\xa0", {2, 4}},
      {"k=\x95\r\n", {1}},                              // lead byte before the line end
      {"k=\x95\x3f\r\nok\r\nx\xfd", {1, 3}},           // bad second byte; 0xFD
      {"k=\xe3\x81\x82\r\n", {1}},                      // UTF-8 あ
      {"\x95", {1}},
  };
  // Expected numbers are 1-based and include a last line without an end.
  for (const auto& c : cases) EXPECT_EQ(InvalidShiftJisLines(c.text), c.lines) << c.text;
}

TEST(IniParse, LinesEndingInALeadByte) {
  struct Case { std::string text; std::vector<int> lines; };
  const Case cases[] = {
      {"a\x95\r\nb\x95\nc\x95\rd\x95", {1, 2, 3}},  // the last one ends the file, no line follows
      {"a" HYO "\r\n\x95?\r\n" SO "\n", {}},         // 0x5C second bytes; an invalid one inside the line
      {"\x95\x95\n", {}},                              // a lead byte as the second byte
      {"\x95\x95\x95\n", {1}},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadByteAtLineEndLines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace ear
