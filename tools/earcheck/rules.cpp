/*
 * Turns the facts gathered about a package into its report of findings, each worded as what the
 * launcher will do. CheckPackage runs one Rules object: the folder name, then the settings files,
 * pictures, exam program and candidate folder, in that order, because CheckSettings fills
 * settings_, the launcher's own reading of the values, which the later checks use for file names,
 * modes and path lengths. Findings are collected through Add as they arise and stable-sorted by
 * severity at the end. SettingsOf gives the same reading of the settings without findings.
 */
#include "tools/earcheck/rules.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "base/rounding.h"
#include "base/sjis.h"
#include "package/candidate_folder.h"
#include "package/ini.h"
#include "package/ini_parse.h"
#include "package/package_settings.h"
#include "package/package_pictures.h"
#include "package/paths.h"
#include "screens/registration_ok.h"
#include "screens/registration_rules.h"
#include "tools/earcheck/look_alike.h"

namespace earcheck {

int PackageReport::Count(Severity s) const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [s](const Finding& f) { return f.severity == s; }));
}

namespace {

// Fewer bytes than this left for the candidate's input gives BytesLeftFew instead of BytesLeft.
constexpr long long kFewBytesLeft = 40;

std::string Quote(std::string_view v) { return "「" + std::string(v) + "」"; }

std::string Number(unsigned long long v) { return std::to_string(v); }

// Three significant digits: 0.25 gives "0.25", 123.456 gives "123", 1234.5 gives "1.23e+03".
std::string Decimal(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.3g", v);
  return b;
}

// A blank as the profile reader leaves it inside a value: space, tab, full-width space.
bool IsBlankAt(std::string_view s, std::size_t i) {
  // The full-width space is the Shift-JIS pair 0x81 0x40; the bound check keeps a lone 0x81 at the
  // end from being read past.
  return s[i] == ' ' || s[i] == '\t' ||
         (static_cast<unsigned char>(s[i]) == 0x81 && i + 1 < s.size() &&
          static_cast<unsigned char>(s[i + 1]) == 0x40);
}

bool HasOuterBlank(std::string_view v) {
  if (v.empty()) return false;
  if (IsBlankAt(v, 0)) return true;
  std::size_t last = 0;
  // Stepping by whole characters leaves `last` at the lead byte of the final character, so a trail
  // byte is never tested as if it started one.
  for (std::size_t i = 0; i < v.size(); i += ear::CharLength(v, i)) last = i;
  return IsBlankAt(v, last);
}

// "3" written differently: blanks around it, leading zeros, the full-width digit.
bool LooksLikeThree(std::string_view v) {
  std::string core;
  for (std::size_t i = 0; i < v.size(); i += ear::CharLength(v, i)) {
    if (IsBlankAt(v, i)) continue;
    if (static_cast<unsigned char>(v[i]) == 0x82 && i + 1 < v.size()) {
      const unsigned char t = static_cast<unsigned char>(v[i + 1]);
      if (t >= 0x4F && t <= 0x58) {  // full-width 0-9
        core += static_cast<char>('0' + (t - 0x4F));
        continue;
      }
    }
    core += v.substr(i, ear::CharLength(v, i));
  }
  const std::size_t nz = core.find_first_not_of('0');
  return v != "3" && nz != std::string::npos && core.substr(nz) == "3";
}

// The first character that Windows forbids in a file name, shown; "" when there is none.
std::string ForbiddenChar(std::string_view name) {
  const std::size_t at = ear::FindForbiddenFileNameChar(name);
  if (at == std::string_view::npos) return {};
  const unsigned char c = static_cast<unsigned char>(name[at]);
  // A control byte is shown as two hex digits: 0x09 gives "0x09".
  if (c < 0x20) return "0x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
  return std::string(1, static_cast<char>(c));
}

// A coded message of the launcher as its box shows it: without the code, in brackets.
std::string AsShown(const char* codedMessage) { return Quote(codedMessage + 3); }

// The launcher's screens as the report names them.
std::string ScreenName(unsigned takers) {
  // The first matching bit in this order names the screen, so a picture taken by several screens
  // is named after the first one.
  if (takers & ear::kTitle) return "タイトル画面";
  if (takers & ear::kProcedure) return "手順確認画面";
  if (takers & ear::kRegistration) return "受験者登録画面";
  return "背景の画面";
}

FindingKind MissingKind(ear::WhenMissing missing) {
  switch (missing) {
    case ear::WhenMissing::ErrorBox: return FindingKind::PictureMissingErrorBox;
    case ear::WhenMissing::HidesText: return FindingKind::PictureMissingTextHidden;
    case ear::WhenMissing::Optional: return FindingKind::PictureMissingOptional;
    case ear::WhenMissing::Silent: break;
  }
  return FindingKind::PictureMissingSilent;
}

// The settings file's name and what the launcher does without it.
struct SettingsFileMeaning {
  const char* name;
  std::string missing;
};

SettingsFileMeaning MeaningOf(ear::SettingsFile file) {
  switch (file) {
    case ear::SettingsFile::System:
      return {"system.ini", "ランチャーは試験名、画像、モードなどのキーをすべて空として読みます（氏名モード、試験名と画像なし）。"};
    case ear::SettingsFile::Setup:
      return {"setup.ini", "受験タイプと部種名称は空として読まれ、標準のレイアウトで表示し、試験プログラムを「[1].exe」として探します。"};
    case ear::SettingsFile::Shiken: break;
  }
  return {"shiken.ini", "登録のときに受験者情報を書き込めず、" + AsShown(ear::kMsgIniWriteFailed) + "が表示されます。"};
}

// The profile text of a settings file held whole; empty for one that was not read.
std::string ProfileTextOf(const SettingsFileFacts& file) {
  // A folder, a missing file or one that could not be read gives empty text, so every key in it
  // reads as empty.
  return file.kind == Kind::File && file.read ? ear::ProfileText(file.bytes) : std::string();
}

// What the launcher does when it reads a key as empty, in the words of the key's finding.
struct WhenEmpty {
  const ear::SettingKey* key;
  const char* does;
};
// Matched by file and exact key name, not by the profile reader's name comparison.
constexpr WhenEmpty kWhenEmpty[] = {
    {&ear::kExamNameKey, "試験画像拡張子が空なら、タイトル画面に試験名を表示しません"},
    {&ear::kExamPictureExtKey, "試験画像を使わず、試験名を文字で表示します"},
    {&ear::kMakerPictureExtKey, "メーカーのロゴを表示しません"},
    {&ear::kGradePictureExtKey, "級の画像を使わず、級名を文字で表示します"},
    {&ear::kGradeNameKey, "級TOP画像拡張子が空なら、級を表示しません"},
    {&ear::kAbbKey, "氏名モードになります（受験者は会場コードと受験番号ではなく、姓と名を入力します）"},
    {&ear::kDevCodeKey, "ファイル名称が空なら、受験者フォルダー名の先頭もタイトル画面の表示もなくなります"},
    {&ear::kFileNameKey, "開発コードをタイトル画面と受験者フォルダー名の先頭に使います"},
    {&ear::kExamTypeKey, "各画面を標準のレイアウトで表示します"},
    {&ear::kExamKindNameKey, "試験プログラムを「[1].exe」として探します"},
};

const char* WhatEmptyDoes(const ear::SettingKey& key) {
  for (const WhenEmpty& row : kWhenEmpty) {
    if (row.key->file == key.file && std::string_view(row.key->key) == key.key) return row.does;
  }
  return "値を空として使います";
}

// The key's place as a finding names it: "setup.ini の [基本情報]".
std::string PlaceOf(ear::SettingsFile file, std::string_view section) {
  const std::string path = ear::SettingsFileInPackage(file);
  // Keeps the part after the last backslash; with none, rfind's npos plus one is 0 and the whole
  // path is kept.
  return path.substr(path.rfind('\\') + 1) + " の [" + std::string(section) + "]";
}

// A settings file's lines grouped as the profile reader sees them.
struct IniLayout {
  struct Section {
    ear::IniEntry header;
    std::vector<ear::IniEntry> keys;
  };
  std::vector<ear::IniEntry> above;  // keys before the first section
  std::vector<Section> sections;

  explicit IniLayout(std::string_view text) {
    for (const ear::IniEntry& e : ear::IniEntries(text)) {
      if (e.section) {
        // Sections keep their file order, duplicates included; keys before the first header go to
        // `above`.
        sections.push_back({e, {}});
      } else if (!e.name.starts_with(";")) {  // a comment by the authors' custom; no profile name starts so
        (sections.empty() ? above : sections.back().keys).push_back(e);
      }
    }
  }
  // The section the profile functions read by that name: the first one.
  const Section* Find(std::string_view name) const {
    // Only the first of several sections with the same name is returned, as the profile functions
    // read only that one.
    for (const Section& s : sections) {
      if (ear::SameIniName(s.header.name, name)) return &s;
    }
    return nullptr;
  }
};

// Whether the table has the key in the file's section, read or written.
bool KnownIn(ear::SettingsFile file, std::string_view section, std::string_view key) {
  // Counts keys the launcher writes as well as those it reads.
  for (const ear::SettingKey& row : ear::kSettingKeys) {
    if (row.file == file && ear::SameIniName(row.section, section) && ear::SameIniName(row.key, key)) return true;
  }
  return false;
}

class Rules {
 public:
  explicit Rules(const PackageFacts& package) : package_(package), paths_(ear::PackagePathsFor(package.exePath)) {
    report_.nativePath = package.nativePath;
  }

  PackageReport Run() {
    // The folder name is compared byte for byte.
    if (package_.folderName != "##TMP##") {
      Add(FindingKind::PackageFolderName, "", {},
          "パッケージのフォルダー名が" + Quote(package_.folderName) +
              "です。ランチャーは実行ファイルの横の「##TMP##」だけを使うため、このままではパッケージが見つかりません。");
    }
    CheckSettings();
    CheckPictures();
    CheckExamProgram();
    CheckCandidateFolder();
    // Stable, so findings of the same severity stay in the order they were added.
    std::stable_sort(report_.findings.begin(), report_.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.severity < b.severity; });
    return report_;
  }

 private:
  struct Ini {
    std::string rel;
    std::string text;
    bool present = false;
    bool garbled = false;  // saved in an encoding whose names the launcher cannot match
  };

  void Add(FindingKind kind, const std::string& file, std::optional<std::string> key, std::string message) {
    // The severity always comes from the kind's row in the catalogue.
    report_.findings.push_back({RowOf(kind).severity, file, std::move(key), std::move(message), kind});
  }

  std::string Rel(const std::string& launcherPath) const {
    // Strips the package path and one separator; a path no longer than that gives "". The package
    // path followed by "\\a.jpg" gives "a.jpg".
    return launcherPath.substr(std::min(launcherPath.size(), paths_.package.size() + 1));
  }

  // ---- settings ----

  Ini LoadIni(ear::SettingsFile which) {
    const SettingsFileFacts& file = package_.settingsFiles[static_cast<int>(which)];
    const SettingsFileMeaning meaning = MeaningOf(which);
    Ini ini;
    ini.rel = ear::SettingsFileInPackage(which);
    // A Folder has its own wording; every other kind that is not a file, Other included, is worded
    // as absent.
    if (file.kind != Kind::File) {
      const std::string what = file.kind == Kind::Folder ? " がファイルではなくフォルダーです。" : " がありません。";
      Add(FindingKind::SettingsFileMissing, ini.rel, {}, std::string(meaning.name) + what + meaning.missing);
      return ini;
    }
    if (!file.read) {
      Add(FindingKind::SettingsFileUnreadable, ini.rel, {}, "読めません: " + file.problem + " " + meaning.missing);
      return ini;
    }
    ini.present = true;
    ini.text = ProfileTextOf(file);
    // Runs only on a file that was read, after its profile text is set.
    CheckEncoding(ini, file.bytes);
    return ini;
  }

  static std::string LineList(const std::vector<int>& lines) {
    std::string list;
    // At most ten numbers are listed: twelve lines give the first ten and "ほか 2 行".
    for (std::size_t i = 0; i < lines.size() && i < 10; ++i) list += (i ? ", " : "") + Number(lines[i]);
    if (lines.size() > 10) list += " ほか " + Number(lines.size() - 10) + " 行";
    return list;
  }

  void CheckEncoding(Ini& ini, std::string_view bytes) {
    // A BOM decides first and ends the checks; only a Shift-JIS result goes on to the byte-level
    // checks.
    switch (ear::DetectIniEncoding(bytes)) {
      case ear::IniEncoding::Utf16:
        Add(FindingKind::IniUtf16, ini.rel, {},
            "UTF-16（BOM 付き）で保存されています。ランチャーは Unicode として読み、値を Shift-JIS に変換して使います（Shift-JIS にない文字は「?」か似た文字になります）。");
        return;
      case ear::IniEncoding::Utf8Bom: {
        // Marked garbled, so CheckLayouts skips this file's names, which cannot match.
        ini.garbled = true;
        // What Windows reads: the mark's three bytes glued to the front of line 1.
        std::string first = ini.text.substr(0, ini.text.find_first_of("\r\n"));
        first.erase(0, first.find_first_not_of(" \t"));
        const std::string lost = first.starts_with("[")
                                     ? "、先頭の BOM（3 バイト）が付いた 1 行目" + Quote(first) +
                                           "はセクションと認められず、そのセクションのキーはすべて空として読まれます。日本語の名前と値も一致しません"
                                     : "、日本語のセクション名、キー名と値が一致しません";
        Add(FindingKind::IniUtf8Bom, ini.rel, {},
            "UTF-8（BOM 付き）で保存されています。Windows の設定読み取り関数は UTF-8 を扱わず Shift-JIS として読むため" + lost +
                "（Wine は UTF-8 として読むため、Wine 上では読めてしまいます）。Shift-JIS で保存してください（メモ帳では文字コード「ANSI」）。");
        return;
      }
      case ear::IniEncoding::ShiftJis:
        break;
    }
    std::vector<int> lines = ear::InvalidShiftJisLines(bytes);
    // Bad Shift-JIS counts as UTF-8 only when the whole file is valid UTF-8 with at least one
    // multibyte character; otherwise it is reported line by line below.
    if (!lines.empty() && LooksLikeUtf8(bytes)) {
      ini.garbled = true;
      Add(FindingKind::IniUtf8, ini.rel, {},
          "UTF-8 で保存されています（行 " + LineList(lines) +
              "）。ランチャーは Shift-JIS として読むため、日本語のセクション名とキー名が一致せず、値はすべて空になります。Shift-JIS で保存してください。");
      return;
    }
    const std::vector<int> joined = ear::LeadByteAtLineEndLines(bytes);
    if (!joined.empty()) {
      Add(FindingKind::IniLeadByteAtLineEnd, ini.rel, {},
          "行 " + LineList(joined) +
              " が 2 バイト文字の 1 バイト目で終わっています。ランチャーは次の改行をその文字の 2 バイト目として読むため、次の行がこの行の続きになり、そこにあるキーやセクションが読まれないことがあります。");
    }
    // Lines named above already have their warning.
    std::erase_if(lines, [&](int n) { return std::find(joined.begin(), joined.end(), n) != joined.end(); });
    if (!lines.empty()) {
      Add(FindingKind::IniInvalidShiftJis, ini.rel, {},
          "Shift-JIS として正しくないバイトがあります（行 " + LineList(lines) + "）。その行の文字は化けて読まれます。");
    }
  }

  static bool LooksLikeUtf8(std::string_view t) {
    bool wide = false;
    for (std::size_t i = 0; i < t.size();) {
      const unsigned char c = static_cast<unsigned char>(t[i]);
      // Lead bytes 0xC0, 0xC1 and 0xF5 and above, and a stray continuation byte, give 0 and end
      // the test.
      std::size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3
                                   : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
      if (n == 0 || i + n > t.size()) return false;
      for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) return false;
      }
      wide = wide || n > 1;
      i += n;
    }
    // Pure ASCII is false: it reads the same in either encoding.
    return wide;
  }

  // The key's value as the launcher reads it, with warnings on its form.
  std::string Key(const Ini& ini, const char* section, const char* key) {
    const std::optional<std::string> raw = ear::FindIniValue(ini.text, section, key);
    // A key that is absent reads as "", as does one written with an empty value.
    const std::string value = ear::FitIniValue(raw.value_or(""));
    // A value longer than kIniBufferSize − 1 bytes is cut by FitIniValue; the message gives both
    // lengths.
    if (raw && raw->size() > ear::kIniBufferSize - 1) {
      Add(FindingKind::ValueCut, ini.rel, key,
          "値が " + Number(raw->size()) + " バイトあります。ランチャーは先頭の " + Number(value.size()) +
              " バイトまでしか読みません。");
    }
    // Checked on the value as the launcher keeps it, after the cut.
    if (HasOuterBlank(value)) {
      Add(FindingKind::ValueOuterBlank, ini.rel, key,
          "値" + Quote(value) + "の前後に空白があります。ランチャーは空白も値の一部として使います。");
    }
    return value;
  }

  void CheckSettings() {
    files_[0] = LoadIni(ear::SettingsFile::System);
    files_[1] = LoadIni(ear::SettingsFile::Setup);
    // Only an absent shiken.ini is passed over; a folder or unreadable file there is loaded and
    // reported like the others, while files_[2] otherwise stays default: not present, empty text.
    if (package_.settingsFiles[static_cast<int>(ear::SettingsFile::Shiken)].kind == Kind::Missing) {
      Add(FindingKind::ShikenIniAbsent, ear::SettingsFileInPackage(ear::SettingsFile::Shiken), {},
          "shiken.ini はありません。登録のときにランチャーが作成します。");
    } else {
      files_[2] = LoadIni(ear::SettingsFile::Shiken);
    }
    // Layout findings come before the value findings of the reading below.
    CheckLayouts();
    // The launcher's reading, with the warnings on each value's form as it is read.
    settings_ = ear::ReadPackageSettings([&](ear::SettingsFile file, const char* section, const char* key) {
      return Key(files_[static_cast<int>(file)], section, key);
    });
    report_.examType = settings_.examType;
    report_.venueMode = settings_.Mode() == ear::RegistrationMode::Venue;
    CheckMode();
    CheckTitleTexts();
    CheckExamType();
    CheckExamKindName();
    CheckLeftOverCandidate();
  }


  // ---- sections and keys: what the author wrote against what the launcher reads ----

  // Each file the launcher reads from, against the table: misspelt or misplaced names,
  // keys no profile function reaches, keys given twice, and the keys left to the exam program.
  void CheckLayouts() {
    // All three are built, so a shiken.ini that is absent gives an empty layout.
    const IniLayout layouts[3] = {IniLayout(files_[0].text), IniLayout(files_[1].text), IniLayout(files_[2].text)};
    std::vector<const ear::IniEntry*> explained;  // keys a finding has named already
    std::vector<ear::SettingsFile> read;
    // Only these two files are checked against the table; shiken.ini serves only as a place where
    // a misplaced key may be found.
    for (const ear::SettingsFile file : {ear::SettingsFile::System, ear::SettingsFile::Setup}) {
      const Ini& ini = files_[static_cast<int>(file)];
      if (ini.present && !ini.garbled && CheckLayout(file, ini, layouts, explained)) read.push_back(file);
    }
    // Runs after every CheckLayout, so entries that any file's misspelt or misplaced finding named
    // are already in `explained`.
    for (const ear::SettingsFile file : read) {
      ListUnreadKeys(file, files_[static_cast<int>(file)], layouts[static_cast<int>(file)], explained);
    }
  }

  // False when the file lacks the section the launcher reads.
  bool CheckLayout(ear::SettingsFile file, const Ini& ini, const IniLayout (&layouts)[3],
                   std::vector<const ear::IniEntry*>& explained) {
    const IniLayout& layout = layouts[static_cast<int>(file)];
    if (!layout.above.empty()) {
      Add(FindingKind::KeysAboveFirstSection, ini.rel, {},
          NameList(layout.above, true) + "は最初のセクションより前にあり、どのセクションのキーでもないため、ランチャーも設定読み取り関数も読みません。使うキーは [" +
              ear::kBasicSection + "] の中に書いてください。");
    }
    const IniLayout::Section* section = layout.Find(ear::kBasicSection);
    // Names the first section that looks like the basic one, else lists every section, else says
    // there is none.
    if (!section) {
      std::string alike, held;
      for (const IniLayout::Section& s : layout.sections) {
        const std::string name = "[" + std::string(s.header.name) + "]";
        if (alike.empty() && LooksLike(s.header.name, ear::kBasicSection)) alike = name;
        held += (held.empty() ? "" : "、") + name;
      }
      const std::string basic = "[" + std::string(ear::kBasicSection) + "]";
      const std::string said = !alike.empty() ? alike + " は " + basic + " の書き間違いではありませんか。"
                               : !held.empty() ? "このファイルのセクションは " + held + " です。"
                                               : "このファイルにはセクションがありません。";
      Add(FindingKind::SectionMissing, ini.rel, {},
          "ランチャーが読むセクション " + basic + " がありません。" + said + MeaningOf(file).missing +
              "セクション名を " + basic + " にしてください。");
      return false;
    }
    for (const ear::SettingKey& row : ear::kSettingKeys) {
      if (!row.Read() || row.file != file) continue;
      std::vector<const ear::IniEntry*> given;
      for (const ear::IniEntry& e : section->keys) {
        if (ear::SameIniName(e.name, row.key)) given.push_back(&e);
      }
      // Every line is listed, but the value quoted is the one read from the first.
      if (given.size() > 1) {
        std::string lines;
        for (const ear::IniEntry* e : given) lines += (lines.empty() ? "行 " : "、行 ") + Number(e->line);
        Add(FindingKind::KeyTwice, ini.rel, std::string(row.key),
            Number(given.size()) + " 回あります（" + lines + "）。ランチャーは最初の行 " + Number(given[0]->line) + " の値" +
                Quote(ear::FitIniValue(ear::FindIniValue(ini.text, row.section, row.key).value_or(""))) +
                "を使い、ほかの行は読みません。1 つにしてください。");
      }
      // A key that is present, once or more, is neither misspelt nor misplaced.
      if (!given.empty()) continue;
      const ear::IniEntry* alike = nullptr;
      for (const ear::IniEntry& e : section->keys) {
        // Only names the table does not know for this section count, so a real key is never taken
        // for a misspelling of another; the first look-alike wins.
        if (!alike && !KnownIn(file, row.section, e.name) && LooksLike(e.name, row.key)) alike = &e;
      }
      const std::string instead = std::string("ランチャーは「") + row.key + "」を空として読み、" + WhatEmptyDoes(row) + "。";
      if (alike) {
        // Recorded so ListUnreadKeys does not list this entry again.
        explained.push_back(alike);
        Add(FindingKind::KeyMisspelt, ini.rel, std::string(row.key),
            "「" + std::string(row.key) + "」がなく、行 " + Number(alike->line) + " に「" + std::string(alike->name) +
                "」があります。「" + row.key + "」の書き間違いではありませんか。" + instead + "「" +
                std::string(alike->name) + "」が試験プログラムのためのキーで、「" + row.key + "」を使わないつもりなら、「" + row.key +
                "=」と空の値で書いてください（この検査はそれで止まります）。");
        continue;
      }
      CheckMisplaced(row, instead, layouts, explained);
    }
    return true;
  }

  // One line for the keys of the file that no finding has named and the launcher does not read.
  void ListUnreadKeys(ear::SettingsFile file, const Ini& ini, const IniLayout& layout,
                      const std::vector<const ear::IniEntry*>& explained) {
    const IniLayout::Section* section = layout.Find(ear::kBasicSection);
    std::string others;
    for (const IniLayout::Section& s : layout.sections) {
      std::vector<ear::IniEntry> unread;
      for (const ear::IniEntry& e : s.keys) {
        const bool said = std::find(explained.begin(), explained.end(), &e) != explained.end();
        // In the basic section keys the table knows are left out; in any other section every key
        // not already named is unread.
        if (!said && (&s != section || !KnownIn(file, ear::kBasicSection, e.name))) unread.push_back(e);
      }
      if (!unread.empty()) others += (others.empty() ? "" : "、") + ("[" + std::string(s.header.name) + "] ") + NameList(unread, false);
    }
    if (!others.empty()) {
      Add(FindingKind::KeysNotRead, ini.rel, {},
          "ランチャーが読まないキー: " + others + "。試験プログラムが読むキーなら問題ありません。");
    }
  }

  // The read key, absent from its place, given in another file or section of the settings files.
  void CheckMisplaced(const ear::SettingKey& row, const std::string& instead, const IniLayout (&layouts)[3],
                      std::vector<const ear::IniEntry*>& explained) {
    // Searches every file that was read; when no other place holds the key, nothing is added here.
    for (const ear::SettingsFile other : {ear::SettingsFile::System, ear::SettingsFile::Setup, ear::SettingsFile::Shiken}) {
      if (!files_[static_cast<int>(other)].present) continue;
      for (const IniLayout::Section& s : layouts[static_cast<int>(other)].sections) {
        // Only the section Find returns is skipped, so a later section of the same name in the
        // same file counts as another place.
        if (&s == layouts[static_cast<int>(row.file)].Find(row.section)) continue;  // where it is read
        for (const ear::IniEntry& e : s.keys) {
          if (!ear::SameIniName(e.name, row.key)) continue;
          explained.push_back(&e);
          Add(FindingKind::KeyMisplaced, files_[static_cast<int>(other)].rel, std::string(row.key),
              "行 " + Number(e.line) + " にありますが、ランチャーはこのキーを " + PlaceOf(row.file, row.section) +
                  " から読み、ここでは読みません。" + PlaceOf(row.file, row.section) + " にないため、" + instead +
                  PlaceOf(row.file, row.section) + " に移してください。");
          // Only the first place found is reported.
          return;
        }
      }
    }
  }

  // "「A」（行 1）、「B」（行 2）" or "「A」、「B」".
  static std::string NameList(const std::vector<ear::IniEntry>& keys, bool lines) {
    std::string list;
    for (const ear::IniEntry& e : keys) {
      list += (list.empty() ? "" : "、") + Quote(e.name) + (lines ? "（行 " + Number(e.line) + "）" : "");
    }
    return list;
  }

  void CheckMode() {
    const std::string& sys = files_[0].rel;
    const char* abbKey = ear::kAbbKey.key;
    // A non-empty abb means venue mode; there is always exactly one mode finding.
    if (!settings_.abb.empty()) {
      Add(FindingKind::ModeVenue, sys, abbKey,
          "値" + Quote(settings_.abb) + ": 会場モードです。受験者は会場コードと受験番号を入力します。");
    } else {
      Add(FindingKind::ModeName, sys, abbKey, "値が空: 氏名モードです。受験者は姓と名を入力します。");
    }
  }

  // The exam name, the grade and the file name or development code of the title screen.
  void CheckTitleTexts() {
    const ear::TitleTexts& title = settings_.title;
    const std::string& sys = files_[0].rel;
    const char* nameKey = ear::kExamNameKey.key;
    // An exam picture extension hides the name whatever its value; the name shows as text only
    // without one.
    if (title.examPictureExt.empty()) {
      if (title.examName.empty()) {
        Add(FindingKind::ExamNameEmpty, sys, nameKey, "値が空で、試験画像拡張子も空です。タイトル画面に試験名が表示されません。");
      } else {
        Add(FindingKind::ExamNameAsText, sys, nameKey, "タイトル画面に試験名" + Quote(title.examName) + "を文字で表示します。");
      }
    } else {
      Add(FindingKind::ExamNameReplacedByPicture, sys, nameKey,
          "試験画像を表示するため、試験名" + Quote(title.examName) + "は表示されません。");
    }
    const std::string& kyu = title.gradeName;
    const char* gradeKey = ear::kGradeNameKey.key;
    if (title.gradePictureExt.empty()) {
      if (kyu.empty()) {
        Add(FindingKind::GradeEmpty, sys, gradeKey, "値が空で、級TOP画像拡張子も空です。級は表示されません。");
      } else {
        Add(FindingKind::GradeAsText, sys, gradeKey, "級名" + Quote(kyu) + "を文字で表示します（1 文字目と 2 文字目以降を別々に）。");
      }
    } else {
      Add(FindingKind::GradeReplacedByPicture, sys, gradeKey, "級の画像を表示するため、級名" + Quote(kyu) + "は表示されません。");
    }
    const std::string& devCode = settings_.devCode;
    const char* devKey = ear::kDevCodeKey.key;
    // The file name takes precedence: the development code is then reported unused, not used.
    if (!settings_.fileName.empty()) {
      Add(FindingKind::FileNameUsed, sys, ear::kFileNameKey.key,
          "値" + Quote(settings_.fileName) + "をタイトル画面に表示し、受験者フォルダー名の先頭に使います（開発コードは使いません）。");
      if (!devCode.empty()) {
        Add(FindingKind::DevCodeUnused, sys, devKey, "値" + Quote(devCode) + "はファイル名称があるため使われません。");
      }
    } else if (!devCode.empty()) {
      Add(FindingKind::DevCodeUsed, sys, devKey,
          "ファイル名称が空のため、値" + Quote(devCode) + "をタイトル画面に表示し、受験者フォルダー名の先頭に使います。");
    }
  }

  void CheckExamType() {
    const std::string& set = files_[1].rel;
    const char* typeKey = ear::kExamTypeKey.key;
    // Only the exact value counts as the alternative layout; a near miss such as " 3" gets its own
    // warning.
    if (settings_.AlternativeLayout()) {
      Add(FindingKind::ExamTypeAlternative, set, typeKey, "値「3」: 各画面を別のレイアウト（受験タイプ 3 の案内と著作権表示）で表示します。");
    } else if (LooksLikeThree(report_.examType)) {
      Add(FindingKind::ExamTypeNearThree, set, typeKey,
          "値" + Quote(report_.examType) + "は「3」と完全には一致しないため、受験タイプ 3 のレイアウトにはならず、標準のレイアウトで表示します。");
    } else {
      Add(FindingKind::ExamTypeStandard, set, typeKey, "値" + Quote(report_.examType) + ": 標準のレイアウトで表示します。");
    }
  }

  void CheckExamKindName() {
    const std::string& set = files_[1].rel;
    const std::string& bushu = settings_.examKindName;
    const char* kindKey = ear::kExamKindNameKey.key;
    if (bushu.empty()) {
      Add(FindingKind::ExamKindNameEmpty, set, kindKey, "値が空です。ランチャーは試験プログラムを「[1].exe」として探します。");
    } else if (ear::HasForbiddenFileNameChar(bushu)) {
      Add(FindingKind::ExamKindNameForbiddenChar, set, kindKey,
          "試験プログラムの名前になる値" + Quote(bushu) + "に、Windows のファイル名に使えない文字「" + ForbiddenChar(bushu) +
              "」があります。ランチャーは登録のときに何も変更せずに" + AsShown(ear::kMsgDeployFailed) +
              "を表示し、試験は始まりません。");
    } else {
      Add(FindingKind::ExamProgramName, set, kindKey, "試験プログラムは「[1]" + bushu + ".exe」です。");
    }
  }

  // What the hand-over writes into shiken.ini, left there by an earlier candidate.
  void CheckLeftOverCandidate() {
    // The keys the launcher writes into shiken.ini, not those it reads, are the leftovers; an
    // absent file was already reported.
    const Ini& shiken = files_[2];
    if (!shiken.present) return;
    bool leftover = false;
    for (const ear::SettingKey& row : ear::kSettingKeys) {
      if (row.Read() || row.file != ear::SettingsFile::Shiken) continue;
      const std::string v = ear::FitIniValue(ear::FindIniValue(shiken.text, row.section, row.key).value_or(""));
      if (v.empty()) continue;
      leftover = true;
      Add(FindingKind::CandidateValueLeftOver, shiken.rel, std::string(row.key),
          "前の受験者の値" + Quote(v) + "が残っています。登録のときに上書きされますが、配布するパッケージには不要です。");
    }
    if (!leftover) {
      Add(FindingKind::CandidateSectionReady, shiken.rel, {}, "登録のときにランチャーが受験者情報を書き込みます。");
    }
  }

  // ---- pictures ----

  // Presence, the probe and the decoder, with the row's words for what the candidate sees;
  // true with the size when it is known.
  bool CheckPicture(const ear::PackagePicture& row, const std::string& name, std::uint32_t& width,
                    std::uint32_t& height) {
    const std::string rel = Rel(paths_.imageFolder + name);
    const std::optional<std::string> key =
        row.extKey ? std::optional<std::string>(row.extKey->key) : std::nullopt;
    const auto found = package_.pictures.find(name);
    const PictureFacts none;
    // A name that is not in the map is checked against a default-constructed PictureFacts.
    const PictureFacts& p = found == package_.pictures.end() ? none : found->second;
    // Other kinds go on to the probe and decoder checks.
    if (p.kind == Kind::Missing || p.kind == Kind::Folder) {
      const std::string what = p.kind == Kind::Folder ? "がファイルではなくフォルダーです（ランチャーにはないのと同じです）。"
                                                      : "がありません。";
      Add(MissingKind(row.missing), rel, key, Quote(name) + what + row.whenMissing);
      return false;
    }
    width = height = 0;
    bool sized = false;
    // The launcher's probe, when the row uses one, gives the size ahead of the decoder.
    if (row.Probed()) {
      if (p.probeFailed) {
        Add(FindingKind::PictureProbeError, rel, key,
            "ランチャーの画像サイズ取得がこのエラーを表示し、画面の準備がそこで止まります: " + p.probeError);
        return false;
      }
      width = p.probedWidth;
      height = p.probedHeight;
      sized = true;
    }
    // A picture the launcher cannot load shows as one that is missing: as much a fault as that.
    const FindingKind notJpeg =
        row.missing == ear::WhenMissing::Silent ? FindingKind::PictureNotJpegSilent : FindingKind::PictureNotJpeg;
    switch (p.jpeg) {
      case PictureFacts::Jpeg::NotJpeg:
        // No finding here; the picture counts as sized only when it was probed.
        return sized;
      case PictureFacts::Jpeg::Unread:
        Add(FindingKind::PictureUnreadable, rel, key, "読めません: " + p.jpegMessage + " " + row.whenBroken);
        return false;
      case PictureFacts::Jpeg::NoFrame:
        Add(notJpeg, rel, key,
            p.jpegMessage.empty() ? "JPEG として読めません。" + std::string(row.whenBroken)
                                  : "JPEG として読めません（" + p.jpegMessage + "）。" + row.whenBroken);
        return false;
      case PictureFacts::Jpeg::TooLarge:
        Add(FindingKind::PictureTooLarge, rel, key,
            "画像が大きすぎます（" + Number(p.jpegWidth) + " × " + Number(p.jpegHeight) +
                " ピクセル）。表示に大量のメモリーが必要で、読み込みに失敗するおそれがあります。検査では復号しません。");
        return false;
      case PictureFacts::Jpeg::DecodeFailed:
        Add(notJpeg, rel, key, "JPEG として読めません（" + p.jpegMessage + "）。" + row.whenBroken);
        return false;
      case PictureFacts::Jpeg::Decoded:
        break;
    }
    // Without a probe, the decoder's size is used.
    if (!sized) {
      width = p.jpegWidth;
      height = p.jpegHeight;
    }
    return true;
  }

  void CheckPictures() {
    for (const ear::PackagePicture& row : ear::kPackagePictures) {
      // A picture whose extension value already ends the matter is not looked for.
      if (row.extKey && !CheckExtension(row)) continue;
      // A row without an extension key keeps its own name.
      const std::string name = ear::PictureFileName(row, settings_).value_or(row.name);
      std::uint32_t w = 0, h = 0;
      if (!CheckPicture(row, name, w, h)) continue;
      const std::string rel = Rel(paths_.imageFolder + name);
      const std::string size = "画像は " + Number(w) + " × " + Number(h) + " です。";
      const std::string box = Number(row.box.width) + " × " + Number(row.box.height);
      // Cut when either side exceeds the box.
      const bool cut = w > static_cast<std::uint32_t>(row.box.width) || h > static_cast<std::uint32_t>(row.box.height);
      switch (row.placement) {
        case ear::Placement::Tiled:
          break;
        case ear::Placement::TopLeftCut:
          if (cut) {
            Add(FindingKind::PictureCutAtBox, rel, {},
                size + ScreenName(row.takers) + "は左上の " + box + " だけを表示し、残りは切れます。");
          } else {
            Add(FindingKind::PicturePlaced, rel, {}, size + ScreenName(row.takers) + "の " + box + " の枠の左上に表示します。");
          }
          break;
        case ear::Placement::CentredCut: {
          // Rounded half to even: centreOn 640 and width 300 give 170, width 301 gives 169.5 and
          // so 170, and width 700 gives −30.
          const std::int64_t left = ear::RoundHalfEven((row.centreOn - static_cast<double>(w)) / 2);
          const std::string msg = size + ScreenName(row.takers) + "で左端 " + std::to_string(left) + " に中央揃えで表示します。";
          if (cut) {
            Add(FindingKind::PictureCutAtBox, rel, {}, msg + "表示枠は " + box + " なので、はみ出した部分は切れます。");
          } else {
            Add(FindingKind::PicturePlaced, rel, {}, msg);
          }
          break;
        }
        case ear::Placement::KeyedScaled:
          KeyedPicture(row, rel, size, w, h);
          break;
      }
    }
  }

  // The extension key's value; false when the launcher does not look for the picture at all
  // or the finding on the value says all.
  bool CheckExtension(const ear::PackagePicture& row) {
    const std::string& ext = ear::PictureExtValue(row, settings_);
    const std::string sys = ear::SettingsFileInPackage(row.extKey->file);
    const std::string key = row.extKey->key;
    if (ext.empty()) {
      Add(FindingKind::PictureExtEmpty, sys, key, "値が空: 「" + std::string(row.name) + "」の画像は使いません。");
      return false;
    }
    // The separator check comes first: such a name is never opened, whatever else is wrong with
    // it.
    if (const std::size_t at = ear::PictureExtSeparator(ext); at != std::string::npos) {
      // The name would lead out of the picture folder, and with ".." out of the package: neither
      // the launcher nor the reader opens it, and the picture is missing on the screens.
      Add(FindingKind::PictureExtSeparator, sys, key,
          "値" + Quote(ext) + "にフォルダーの区切り「" + ext[at] + "」があります。ランチャーは「" + row.name + ext +
              "」を開かず、画像がないときと同じに表示します: " + row.whenMissing + "拡張子（「.png」など）だけを書いてください。");
      return false;
    }
    if (ext[0] != '.') {
      const std::string name = row.name + ext;
      Add(FindingKind::PictureExtWithoutDot, sys, key,
          "値" + Quote(ext) + "が「.」で始まっていません。ランチャーは拡張子を名前にそのまま付けるので「" + name +
              "」を探します（「" + row.name + "." + ext + "」ではありません）。");
      const auto found = package_.pictures.find(name);
      // True only when the dotless name is an existing file, so no second missing-picture finding
      // repeats this one.
      return found != package_.pictures.end() && found->second.kind == Kind::File;  // no second finding for the same fault
    }
    return true;
  }

  // A picture drawn with white transparent into its box.
  void KeyedPicture(const ear::PackagePicture& row, const std::string& rel, const std::string& size, std::uint32_t w,
                    std::uint32_t h) {
    const std::string key = row.extKey ? row.extKey->key : "";
    const int boxW = row.box.width, boxH = row.box.height;
    // The smaller ratio fits both sides: box 200 × 50 and picture 400 × 200 give min(0.5, 0.25) =
    // 0.25, drawn 100 × 50.
    const double s = std::min(static_cast<double>(boxW) / w, static_cast<double>(boxH) / h);
    const double dw = w * s, dh = h * s;
    std::string msg = size + ScreenName(row.takers) + "の " + Number(boxW) + " × " + Number(boxH) + " の枠に合わせて " +
                      Decimal(dw) + " × " + Decimal(dh) + "（倍率 " + Decimal(s) + "）で描き、白は透明になります。";
    // A side that rounds to zero pixels ends the finding here, without the left edge.
    if (ear::RoundHalfEven(dw) == 0 || ear::RoundHalfEven(dh) == 0) {
      Add(FindingKind::PictureScaledBelowAPixel, rel, key, msg + "1 ピクセルに満たない幅か高さで描かれるため、ほとんど見えません。");
      return;
    }
    if (row.left == ear::KeyedLeft::Centred) {
      // Centred on the rounded width: centreOn 640 and a drawn width of 100 give 270.
      const std::int64_t left = ear::RoundHalfEven(static_cast<double>(row.centreOn - ear::RoundHalfEven(dw)) / 2);
      msg += "左端は " + std::to_string(left) + " です。";
    } else {
      msg += "左端は試験名の左端に揃えます。";
    }
    Add(FindingKind::PictureScaled, rel, key, msg);
  }

  // ---- exam program ----

  void CheckExamProgram() {
    // A name that would lead out of the package is refused by the launcher (see CheckSettings).
    const ExamProgramFacts& exam = package_.examProgram;
    // Nothing is said when the facts did not look for the program.
    if (!exam.looked) return;
    const std::string path = ear::ExamProgramPath(paths_, settings_.examKindName);
    const std::string rel = Rel(path);
    const std::string failure = "登録の後に「受験プログラムの展開に失敗しました。」が表示され、試験は始まりません。";
    if (exam.kind != Kind::File) {
      Add(FindingKind::ExamProgramMissing, rel, ear::kExamKindNameKey.key,
          Quote(rel) + (exam.kind == Kind::Folder ? "がファイルではなくフォルダーです。" : "がありません。") + failure);
      return;
    }
    if (exam.unreadable) {
      Add(FindingKind::ExamProgramUnreadable, rel, {}, "読めません: " + exam.problem);
      return;
    }
    const auto byte = [](const std::string& b, std::size_t i) -> unsigned { return static_cast<unsigned char>(b[i]); };
    const std::string& dos = exam.dosHeader;
    const std::string& pe = exam.peHeader;
    // The DOS header must be all 64 bytes; the PE block must hold the 4-byte signature, the
    // 20-byte file header and the first 72 bytes of the optional header, which reach its subsystem
    // field at 68.
    const bool mz = dos.size() == 64 && dos[0] == 'M' && dos[1] == 'Z';
    const bool peOk = mz && pe.size() == 24 + 72 && pe[0] == 'P' && pe[1] == 'E' && pe[2] == 0 && pe[3] == 0;
    if (!peOk) {
      Add(FindingKind::ExamProgramNotWindows, rel, {},
          std::string("Windows の実行ファイルではありません（") + (mz ? "PE ヘッダーがありません" : "先頭が「MZ」ではありません") +
              "）。ランチャーが起動しても試験は始まりません。");
      return;
    }
    // Machine is the first field of the file header and magic the first of the optional header,
    // both little-endian.
    const unsigned machine = byte(pe, 4) | byte(pe, 5) << 8;
    const unsigned magic = byte(pe, 24) | byte(pe, 25) << 8;
    const unsigned subsystem = byte(pe, 24 + 68) | byte(pe, 24 + 69) << 8;
    std::string arch = machine == 0x14C ? "x86（32 ビット）" : machine == 0x8664 ? "x64（64 ビット）"
                     : machine == 0xAA64 ? "ARM64" : "不明なマシン 0x" + Hex(machine);
    std::string sub = subsystem == 2 ? "Windows GUI" : subsystem == 3 ? "コンソール"
                    : "サブシステム " + Number(subsystem);
    // An unknown optional-header magic overrides the subsystem wording, but the console note below
    // still goes by the raw field.
    if (magic != 0x10B && magic != 0x20B) sub = "サブシステム不明";
    std::string msg = "Windows の実行ファイルです: " + arch + "、" + sub + "。";
    if (subsystem == 3) msg += "ランチャーは「frmJPBG0010」という題のウィンドウが現れるまで待ちます。";
    if (machine == 0x8664) msg += "64 ビット版の Windows でだけ動きます。";
    Add(FindingKind::ExamProgramMachine, rel, {}, msg);
  }

  // Four upper-case hex digits, more when the value needs them.
  static std::string Hex(unsigned v) {
    char b[16];
    std::snprintf(b, sizeof b, "%04X", v);
    return b;
  }

  // ---- candidate folder ----

  void CheckCandidateFolder() {
    const std::string sys = ear::SettingsFileInPackage(ear::SettingsFile::System);
    const std::string prefix(settings_.Prefix());
    // An empty prefix and a forbidden character are reported apart; the byte count below is given
    // in either case.
    if (prefix.empty()) {
      Add(FindingKind::FolderPrefixEmpty, sys, ear::kFileNameKey.key,
          "ファイル名称も開発コードも空です。受験者フォルダー名は受験者の入力から始まり、どの試験のものか分かりません。");
    } else if (const std::string bad = ForbiddenChar(prefix); !bad.empty()) {
      Add(FindingKind::FolderPrefixForbiddenChar, sys, std::string(settings_.PrefixKey()),
          "受験者フォルダー名の先頭になる値" + Quote(prefix) + "に、Windows のファイル名に使えない文字「" + bad +
              "」があります。ランチャーは登録のときに何も変更せずに" + AsShown(ear::kMsgDeployFailed) +
              "を表示し、試験は始まりません。");
    }
    // The launcher's own limit: the longest path in the candidate folder, the exam program,
    // shiken.ini or any file or folder of the package, within 259 bytes.
    const long long left = ear::BytesLeftForValues(paths_.parentFolder, settings_, package_.longestPathInside);
    const bool venue = report_.venueMode;
    const std::string what = venue ? "会場コードと受験番号" : "姓と名";
    const std::string msg = "この場所（" + paths_.parentFolder + "）では、受験者フォルダーの中のパス（試験プログラムとパッケージのすべてのファイル）が " +
                            Number(ear::kMaxPathBytes) + " バイトに収まるよう、受験者の入力（" + what + "）に合わせて " +
                            std::to_string(std::max(0LL, left)) + " バイト使えます。";
    // The shortest entries: a 5-byte venue code and a 1-byte number, or two 1-byte names.
    const long long shortest = venue ? 6 : 2;
    if (left < shortest) {
      Add(FindingKind::BytesLeftNone, "", {},
          msg + "どの入力でもランチャーは" + AsShown(venue ? ear::kMsgDeployFailed : ear::kMsgNameTooLong) +
              "を表示し、試験は始まりません。パッケージを浅いフォルダーに置いてください。");
    } else if (left < kFewBytesLeft) {
      Add(FindingKind::BytesLeftFew, "", {}, msg + "少なすぎるため、長い入力では試験が始まりません。パッケージを浅いフォルダーに置いてください。");
    } else {
      Add(FindingKind::BytesLeft, "", {}, msg);
    }
  }

  const PackageFacts& package_;
  ear::PackagePaths paths_;
  // Indexed by the enum's value: system, setup, shiken.
  Ini files_[3];  // by ear::SettingsFile; shiken.ini stays empty when it is absent
  PackageReport report_;
  ear::PackageSettings settings_;
};

}  // namespace

ear::PackageSettings SettingsOf(const PackageFacts& package) {
  std::string texts[3];
  // A file that was not read gives empty text, so its keys read as empty, as in Rules.
  for (int i = 0; i < 3; ++i) texts[i] = ProfileTextOf(package.settingsFiles[i]);
  return ear::ReadPackageSettings([&](ear::SettingsFile file, const char* section, const char* key) {
    return ear::FitIniValue(ear::FindIniValue(texts[static_cast<int>(file)], section, key).value_or(""));
  });
}

// A fresh Rules per call, so findings never carry over from another package.
PackageReport CheckPackage(const PackageFacts& package) { return Rules(package).Run(); }

}  // namespace earcheck
