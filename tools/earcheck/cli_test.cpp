// earcheck's command line read apart from the run, and the reference it prints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "package/package_pictures.h"
#include "package/package_settings.h"
#include "screens/launcher_messages.h"
#include "tools/earcheck/findings.h"
#include "tools/earcheck/options.h"
#include "tools/earcheck/reference.h"

namespace earcheck {
namespace {

using Action = Options::Action;

// Each case fixes one argument list and every field ParseOptions must fill. Reading runs left to
// right: the first of --help, --reference, --screens or --version decides the action, and later
// arguments are not read, so a later "--bad" passes. Paths seen before it are kept. An unknown
// option met first is a usage error.
TEST(EarcheckOptions, ReadLeftToRight) {
  // Expected values for one argument list; an empty string stands for a field ParseOptions leaves
  // unset.
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::vector<std::string> paths;
    bool json, preview;
    std::string previewDir, htmlFile, error;
  };
  // "--" ends the options, so "--json" and "-x" after it are paths. An option given without its
  // value, such as --html last or --preview alone, is a usage error whose message names that
  // option.
  const Case cases[] = {
      {{"a", "b"}, Action::Check, {"a", "b"}, false, false, "", "", ""},
      {{"--json", "--html", "p.html", "a"}, Action::Check, {"a"}, true, false, "", "p.html", ""},
      {{"--preview", "d", "a"}, Action::Check, {"a"}, false, true, "d", "", ""},
      {{"--", "--json", "-x"}, Action::Check, {"--json", "-x"}, false, false, "", "", ""},
      {{"-"}, Action::Check, {"-"}, false, false, "", "", ""},  // one character: a path
      {{"a", "--help", "--bad"}, Action::Help, {"a"}, false, false, "", "", ""},
      {{"-h"}, Action::Help, {}, false, false, "", "", ""},
      {{"--reference", "--bad"}, Action::Reference, {}, false, false, "", "", ""},
      {{"--screens", "a"}, Action::Screens, {}, false, false, "", "", ""},
      {{"a", "--version"}, Action::Version, {"a"}, false, false, "", "", ""},
      {{"--bad", "--help"}, Action::UsageError, {}, false, false, "", "", "earcheck: 不明なオプションです: --bad\n"},
      {{"a", "--html"}, Action::UsageError, {"a"}, false, false, "", "", "earcheck: --html にはファイルを指定してください。\n"},
      {{"--preview"}, Action::UsageError, {}, false, false, "", "", "earcheck: --preview にはフォルダーを指定してください。\n"},
  };
  for (const Case& c : cases) {
    // Prints the argument list with any failing expectation, so a failure names its case.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Options o = ParseOptions(c.args);
    EXPECT_EQ(o.action, c.action);
    EXPECT_EQ(o.paths, c.paths);
    EXPECT_EQ(o.json, c.json);
    EXPECT_EQ(o.preview, c.preview);
    EXPECT_EQ(o.previewDir, c.previewDir);
    EXPECT_EQ(o.htmlFile, c.htmlFile);
    EXPECT_EQ(o.error, c.error);
  }
  // anyOption is false when only paths are given; RunChecks treats a run as a drop only then,
  // together with drop::Dropped().
  EXPECT_FALSE(ParseOptions({"a"}).anyOption);  // a drop from Explorer: folders alone
  EXPECT_TRUE(ParseOptions({"--json", "a"}).anyOption);
}

// Splits text into lines at '\n' and each line into tab-separated fields. A trailing tab yields a
// trailing empty field, e.g. "a\t\tb" gives {"a", "", "b"} and "picture\tx\t" gives three fields,
// the last empty. getline yields no line after a final '\n'.
std::vector<std::vector<std::string>> Lines(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Each pass takes the field before the next tab and moves start past that tab.
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      fields.push_back(line.substr(start, tab - start));
    }
    // The text after the last tab, empty when the line ends in a tab, so a line always has at
    // least one field.
    fields.push_back(line.substr(start));
    lines.push_back(fields);
  }
  return lines;
}

// Every row of the tables, every finding kind and every message, once, in the format the guides read.
TEST(EarcheckReference, EveryKeyPictureFindingAndMessageOnce) {
  const std::string text = ReferenceText();
  ASSERT_FALSE(text.empty());
  // A final newline means the last row is complete, and the Lines split sees no partial row.
  EXPECT_EQ(text.back(), '\n');
  // Each set is keyed by a row's content, so a false insert().second reveals a duplicate row.
  std::set<std::string> ini, pictures, findings, messages;
  for (const std::vector<std::string>& f : Lines(text)) {
    ASSERT_FALSE(f.empty());
    if (f[0] == "ini") {
      // File, section and key together must be unique; the same key in two files is two rows.
      ASSERT_EQ(f.size(), 4u);
      EXPECT_TRUE(ini.insert(f[1] + "|" + f[2] + "|" + f[3]).second);
    } else if (f[0] == "picture") {
      ASSERT_EQ(f.size(), 3u);
      // The third field may be empty, as in the bg.jpg row checked below.
      EXPECT_TRUE(f[1].starts_with("system\\Image\\")) << f[1];
      EXPECT_TRUE(pictures.insert(f[1] + "|" + f[2]).second);
    } else if (f[0] == "message") {
      ASSERT_EQ(f.size(), 4u);
      // The code is "E11" or empty, and the message text must be unique across all rows.
      EXPECT_TRUE(f[1] == "E11" || f[1].empty()) << f[1];
      EXPECT_FALSE(f[2].empty() || f[3].empty());
      EXPECT_TRUE(messages.insert(f[2]).second);
    } else {
      // A row of any other first field fails here, so the reference holds only these four row
      // types.
      ASSERT_EQ(f[0], "finding");
      ASSERT_EQ(f.size(), 3u);
      EXPECT_TRUE(f[2] == "error" || f[2] == "warning" || f[2] == "info") << f[2];
      EXPECT_TRUE(findings.insert(f[1]).second);
    }
  }
  // With the duplicate checks above, equal counts mean each table entry appears as exactly one
  // row.
  EXPECT_EQ(ini.size(), std::size(ear::kSettingKeys));
  EXPECT_EQ(pictures.size(), std::size(ear::kPackagePictures));
  EXPECT_EQ(findings.size(), std::size(kFindingKinds));
  EXPECT_EQ(messages.size(), std::size(ear::kLauncherMessages));
  // Spot checks of exact rows. The message rows are matched only up to their third tab, since
  // their fourth field is not fixed here.
  for (const char* line : {"ini\tsystem\\system.ini\t基本情報\t試験名\n", "ini\tsystem\\1\\setup.ini\t基本情報\t部種名称\n",
                           "ini\tsystem\\system.ini\t基本情報\t固有キー\n", "ini\tsystem\\shiken.ini\t受験者情報\t名\n",
                           "picture\tsystem\\Image\\bg.jpg\t\n",
                           "picture\tsystem\\Image\\ShikenImage.<ext>\t試験画像拡張子\n",
                           "finding\tpicture-cut-at-box\twarning\n", "finding\tpackage-folder-name\terror\n",
                           "message\tE11\t受験番号は数値で入力してください。\t", "message\t\tデバッグ中は削除できません．　\t"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

// The scripts read the table from their copy; EAR_UPDATE_TABLE=1 writes it anew after a row changed.
TEST(EarcheckReference, TheScriptsCopyOfTheTableIsCurrent) {
  // EAR_SOURCE_ROOT is a macro the build must define.
  const std::string path = std::string(EAR_SOURCE_ROOT) + "/scripts/package_table.json";
  const std::string table = TableJson();
  // With EAR_UPDATE_TABLE=1 the file is written first and then read back below, so the comparison
  // passes unless the write failed.
  if (const char* update = std::getenv("EAR_UPDATE_TABLE"); update && std::string(update) == "1") {
    // Binary mode keeps newlines untranslated on Windows. The temporary stream is closed at the
    // end of this statement, before the read.
    std::ofstream(path, std::ios::binary) << table;
  }
  std::ifstream in(path, std::ios::binary);
  // A missing file reads as empty and fails the comparison, naming the path.
  const std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(copy, table) << path << " is out of date: run this test with EAR_UPDATE_TABLE=1";
}

}  // namespace
}  // namespace earcheck
