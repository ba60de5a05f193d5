// The registration screen created in this test program, which lies (as the launcher would)
// in app\ beside a generated package app\##TMP##; driven through its real controls.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// GCC 12 takes a std::string inside a designated-initializer temporary for uninitialised
// once inlined (a known false positive); the build stays free of warnings.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "base/error.h"
#include "base/module_path.h"
#include "base/system_error.h"
#include "forms/application.h"
#include "package/batch.h"
#include "package/batch_win.h"
#include "package/package_tree_win.h"
#include "package/paths.h"
#include "screens/frmJPZZ0010.h"
#include "screens/registration_ok.h"
#include "tests/sjis_samples.h"
#include "tests/wine/box_watcher.h"
#include "tests/wine/file_bytes.h"
#include "tests/wine/timer_proc.h"
#include "tests/wine/unix_link.h"

namespace ear {
namespace {

using testing_win::BoxInfo;
using testing_win::ReadBytes;
using testing_win::WriteBytes;

// Removes a link as itself, never what it points to. Under Wine a Unix link goes only by rm,
// which may end after Wine has reported the started program's end: wait until it is gone.
void DeleteTree(const std::string& path) {
  // A missing path also reads as having every attribute bit set, so it takes this branch and ends
  // without listing anything.
  if (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) {
    if (!testing_win::UnderWine()) {
      // Natively, the folder link is removed as an entry of its own, and its target keeps its
      // contents.
      RemoveDirectoryA(path.c_str());
      return;
    }
    testing_win::RunUnix("Z:\\bin\\rm", "-f \"" + testing_win::UnixPath(path) + "\"");
    // The wait is bounded at 100 rounds of 50 ms, about five seconds; after that it returns
    // whether or not the link is gone.
    for (int i = 0; i < 100 && testing_win::Exists(path); ++i) Sleep(50);
    return;
  }
  WIN32_FIND_DATAA entry;
  const HANDLE find = FindFirstFileA((path + "\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string full = path + "\\" + name;
      // Read-only or hidden bits are cleared first, because DeleteFileA refuses a read-only file.
      SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      // A nested link arrives here as a folder and is caught by the reparse check at the top of
      // the next call, so its target is never walked.
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) DeleteTree(full);
      else DeleteFileA(full.c_str());
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  // The folder is removed only once emptied; if anything remained, the call fails and nothing is
  // reported.
  RemoveDirectoryA(path.c_str());
}

// Every path below folder (relative, "/" after folders) with its attributes and bytes.
void Snapshot(const std::string& folder, const std::string& prefix, std::vector<std::string>& out) {
  WIN32_FIND_DATAA entry;
  const HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = entry.cFileName;
    if (name == "." || name == "..") continue;
    const std::string full = folder + "\\" + name;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // A folder's line carries its attributes, so hiding or unhiding the system folder shows as a
      // change.
      out.push_back(prefix + name + "/ " + std::to_string(entry.dwFileAttributes));
      Snapshot(full, prefix + name + "/", out);
    } else if (!name.ends_with(".exe")) {
      out.push_back(prefix + name + " " + ReadBytes(full));
    }
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  // The whole list is sorted on every return, so the final order does not depend on the order of
  // the listing, and two snapshots compare as equal lists.
  std::sort(out.begin(), out.end());
}

std::vector<std::string> Snapshot(const std::string& folder) {
  std::vector<std::string> out;
  Snapshot(folder, "", out);
  return out;
}

// The watcher thread fills boxes; the test thread reads it only after joining that thread.
// actionDone is set through InterlockedExchange so the watcher sees it.
struct BoxRun {
  int count;
  volatile LONG actionDone = 0;
  std::vector<BoxInfo> boxes;
};

DWORD WINAPI WatchBoxes(void* param) {
  auto* run = static_cast<BoxRun*>(param);
  // Each round waits for one box through a BoxWatcher given IDOK and 400. Up to count boxes are
  // collected.
  while (static_cast<int>(run->boxes.size()) < run->count) {
    testing_win::BoxWatcher watcher(IDOK, 400);
    const BoxInfo box = watcher.get();
    if (box.found) {
      run->boxes.push_back(box);
      Sleep(300);  // the pressed box closes before the next one is looked for
    } else if (run->actionDone) {
      break;  // every box of the action has been shown and answered
    }
  }
  return 0;
}

// Runs action while up to `count` message boxes are read and answered with OK, in turn.
std::vector<BoxInfo> WithBoxes(int count, const std::function<void()>& action) {
  BoxRun run{count};
  const HANDLE thread = CreateThread(nullptr, 0, &WatchBoxes, &run, 0, nullptr);
  // The action runs on this thread, where its message boxes are modal. They can only be answered
  // from the other thread.
  action();
  InterlockedExchange(&run.actionDone, 1);
  // With no box expected, this still waits one empty round of the watcher before returning an
  // empty list.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return run.boxes;
}

std::vector<std::string> Texts(const std::vector<BoxInfo>& boxes) {
  std::vector<std::string> texts;
  // Boxes compare as "title|text", the form the expectations are written in.
  for (const BoxInfo& box : boxes) texts.push_back(box.title + "|" + box.text);
  return texts;
}

std::string Ini(const std::vector<std::pair<std::string, std::string>>& keys, const char* section = "基本情報") {
  // Lines end in CR LF. An empty key list gives just the section header.
  std::string text = std::string("[") + section + "]\r\n";
  for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
  return text;
}

// The defaults give venue mode (a non-empty ABB), an exam type other than "3", and an empty file
// name, so EAR01 heads the candidate folder's name. The 部種名称 default matches the exam program
// MakePackage writes.
struct PackageOptions {
  std::string abb = "EAR";
  std::string examType = "1";
  std::string fileName = "";
  std::string devCode = "EAR01";
  std::string bushu = "模擬試験";
  bool examProgram = true;
};

class RegistrationScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The package's paths all follow from where this test program lies.
    exePath = ExecutablePath();
    paths = PackagePathsFor(exePath);
    // Only this program stays: the parent folder holds nothing but app\ beside it. A package
    // that links into the parent folder goes while its target is there.
    Clean(paths.exeFolder, exePath.substr(paths.exeFolder.size()));
    Clean(paths.parentFolder, "app");
  }

  // The screen is destroyed before the next case cleans the folders it used.
  void TearDown() override { screen.reset(); }

  // The folder must end in a separator, because "*" is appended directly. A missing folder gives
  // an empty list.
  static std::vector<std::string> List(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    const HANDLE find = FindFirstFileA((folder + "*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      const std::string name = entry.cFileName;
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return names;
  }

  static void Clean(const std::string& folder, const std::string& keep) {
    // Everything except keep is removed, so a file or folder left by an earlier case cannot change
    // the next one.
    for (const std::string& name : List(folder)) {
      if (name == keep) continue;
      const std::string full = folder + name;
      SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (GetFileAttributesA(full.c_str()) & FILE_ATTRIBUTE_DIRECTORY) DeleteTree(full);
      else DeleteFileA(full.c_str());
    }
  }

  void MakePackage(const PackageOptions& o) {
    CreateDirectoryA(paths.package.c_str(), nullptr);
    CreateDirectoryA(paths.systemFolder.c_str(), nullptr);
    CreateDirectoryA((paths.systemFolder + "1").c_str(), nullptr);
    CreateDirectoryA(paths.imageFolder.c_str(), nullptr);
    WriteBytes(paths.systemIni, Ini({{"ABB", o.abb}, {"開発コード", o.devCode}, {"ファイル名称", o.fileName}}));
    WriteBytes(paths.setupIni, Ini({{"受験タイプ", o.examType}, {"部種名称", o.bushu}}));
    if (o.examProgram) WriteBytes(paths.package + "\\[1]模擬試験.exe", "MZ stand-in");
  }

  void Open(const PackageOptions& o = {}) {
    MakePackage(o);
    Show();
  }

  void Show() {
    // Only the executable's path is given. Every other setting comes from the package files just
    // written.
    screen = std::make_unique<TfrmJPZZ0010>(nullptr, WizardContext{.exePath = exePath});
    screen->ShowForm();
    // The messages queued by showing the form are processed before any control is read.
    forms::App().ProcessMessages();
  }

  // Enter in an edit, as the keyboard sends it; returns the boxes it showed.
  std::vector<BoxInfo> Enter(forms::Edit& edit, int boxes = 1) {
    return WithBoxes(boxes, [&] {
      // The key is posted to the edit itself. Its enterClicks points at OkBtn, so Enter runs the
      // OK action inside ProcessMessages, while WithBoxes answers its boxes.
      PostMessageW(edit.Handle(), WM_KEYDOWN, VK_RETURN, 0);
      forms::App().ProcessMessages();
    });
  }

  // The package's measures, each a walk of the whole package, counted into walks.
  void CountWalks(int& walks) {
    // walks is captured by reference, so it must outlive the screen. The cases declare it inside
    // the loop and reset the screen at the end of each case. The comma operator counts first, then
    // returns the real measure.
    screen->measurePackage = [&walks](const std::string& package) { return ++walks, LongestPathInside(package); };
  }

  // Null when the focused window is not a control of the forms library.
  forms::WinControl* Focused() const { return forms::WinControl::FromHandle(GetFocus()); }

  std::string exePath;
  PackagePaths paths;
  std::unique_ptr<TfrmJPZZ0010> screen;
};

TEST_F(RegistrationScreen, ModesShowTheirFieldsAndFocusTheFirst) {
  struct Case { std::string abb, examType; bool venue; int buttonTop; const char* footer; };
  // An empty ABB gives name mode, and exam type "3" the alternative layout: buttons one pixel
  // higher and the other footer. "03" is not "3", so the third case keeps the standard layout.
  const Case cases[] = {
      {"EAR", "1", true, 521, kCopyrightNotice},
      {"", "3", false, 520, kCopyrightNotice3},
      {"X", "03", true, 521, kCopyrightNotice},
  };
  for (const Case& c : cases) {
    // The fixture's SetUp is called again for each case, so every case starts from an emptied
    // folder.
    SetUp();
    Open({.abb = c.abb, .examType = c.examType});
    TfrmJPZZ0010& s = *screen;
    EXPECT_EQ(s.ClientRect().right, 697);
    EXPECT_EQ(s.ClientRect().bottom, 554);
    for (forms::Control* venueOnly : std::initializer_list<forms::Control*>{&s.KaiCdEdt, &s.JuBanEdt, &s.MongonImg,
                                                                            &s.MidashiImg}) {
      EXPECT_EQ(venueOnly->Visible(), c.venue) << venueOnly->name << " " << c.abb;
    }
    for (forms::Control* nameOnly : std::initializer_list<forms::Control*>{&s.SeiLbl, &s.SeiEdt, &s.MeiLbl, &s.MeiEdt,
                                                                           &s.Bevel1, &s.MidashiLbl}) {
      EXPECT_EQ(nameOnly->Visible(), !c.venue) << nameOnly->name << " " << c.abb;
    }
    EXPECT_EQ(Focused(), c.venue ? static_cast<forms::WinControl*>(&s.KaiCdEdt) : &s.SeiEdt) << c.abb;
    // The design texts "99999" never show.
    EXPECT_EQ(s.KaiCdEdt.Text(), "");
    EXPECT_EQ(s.JuBanEdt.Text(), "");
    if (!c.venue) {
      EXPECT_EQ(s.MidashiLbl.Caption(),
                "受験者用フォルダーを作成します。姓名を入力し、[OK]ボタンをクリックして下さい。");
      EXPECT_EQ(s.MidashiLbl.Left(), 117);
    }
    EXPECT_EQ(s.OkBtn.Top(), c.buttonTop);
    EXPECT_EQ(s.BackBtn.Top(), c.buttonTop);
    EXPECT_EQ(s.CRLbl.Caption(), c.footer);
    // Without -debug, the screen stays in the topmost band.
    EXPECT_EQ(GetWindowLongW(s.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    EXPECT_TRUE(s.KaiCdEdt.ImeOff());
    EXPECT_TRUE(s.JuBanEdt.ImeOff());
    // The venue code edit takes at most five characters, from its maxLength.
    EXPECT_EQ(SendMessageW(s.KaiCdEdt.Handle(), EM_GETLIMITTEXT, 0, 0), 5);
    screen.reset();
  }
}

TEST_F(RegistrationScreen, FailedChecksFocusTheirEditShowTheMessageAndChangeNothing) {
  struct Case {
    std::string abb, kaiCd, juBan, sei, mei;
    const char* enterIn;  // the edit that gets the Enter
    const char* focus;
    std::string text;
    int walks = 0;  // of the package: only entries that passed their checks are measured against it
  };
  // The cases follow the order of the checks: venue code, then candidate number, or both names,
  // then their characters, then their length. Only the last case reaches the package measure, and
  // it measures once.
  const Case cases[] = {
      {"EAR", "", "678", "", "", "JuBanEdt", "KaiCdEdt", "会場コードを入力してください。"},
      {"EAR", "1234", "678", "", "", "KaiCdEdt", "KaiCdEdt", "会場コードは半角で5文字としてください。"},
      // A failing venue code stops validation before the candidate number.
      {"EAR", "12 34", "", "", "", "KaiCdEdt", "KaiCdEdt", "会場コードは半角で5文字としてください。"},
      {"EAR", "12345", "", "", "", "KaiCdEdt", "JuBanEdt", "受験番号を入力してください。"},
      {"EAR", "12345", "-999999", "", "", "KaiCdEdt", "JuBanEdt", "受験番号は数値で入力してください。"},
      {"", "", "", YAMADA, "", "SeiEdt", "MeiEdt", "氏名を入力して下さい。"},
      {"", "", "", "", TARO, "MeiEdt", "SeiEdt", "氏名を入力して下さい。"},
      {"", "", "", "山/田", TARO, "SeiEdt", "SeiEdt", "氏名に使用できない文字が含まれています。"},
      {"", "", "", YAMADA, "太郎?", "SeiEdt", "MeiEdt", "氏名に使用できない文字が含まれています。"},
      {"", "", "", YAMADA, std::string(230, 'a'), "SeiEdt", "MeiEdt",
       "氏名が長すぎるため、受験者用フォルダーを作成できません。", 1},
  };
  for (const Case& c : cases) {
    SetUp();
    Open({.abb = c.abb});
    TfrmJPZZ0010& s = *screen;
    int walks = 0;
    CountWalks(walks);
    // The parent folder without its trailing separator, because Snapshot appends its own.
    const std::vector<std::string> before = Snapshot(paths.parentFolder.substr(0, paths.parentFolder.size() - 1));
    s.KaiCdEdt.SetText(c.kaiCd);
    s.JuBanEdt.SetText(c.juBan);
    s.SeiEdt.SetText(c.sei);
    s.MeiEdt.SetText(c.mei);
    forms::Edit* in = nullptr;
    // The edit to press Enter in is chosen by its control name.
    for (forms::Edit* e : {&s.KaiCdEdt, &s.JuBanEdt, &s.SeiEdt, &s.MeiEdt}) {
      if (e->name == c.enterIn) in = e;
    }
    const std::vector<BoxInfo> boxes = Enter(*in);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"エラー|" + c.text}) << c.kaiCd << c.juBan << c.sei << c.mei;
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->name, c.focus) << c.text;
    // A failed check leaves the OK action usable, and the screen's result stays 0.
    EXPECT_FALSE(s.Busy);
    EXPECT_EQ(s.ModalResult(), 0);
    EXPECT_EQ(walks, c.walks) << c.text;
    // Nothing on disk changes: not the package, not a candidate folder, not a batch.
    EXPECT_EQ(Snapshot(paths.parentFolder.substr(0, paths.parentFolder.size() - 1)), before) << c.text;
    screen.reset();
  }
}

TEST_F(RegistrationScreen, DebugHandOverInBothModes) {
  struct Case { std::string abb, fileName, kaiCd, juBan, sei, mei, name, shiken; };
  const Case cases[] = {
      {"EAR", "", "12345", "678", "", "", "EAR0112345_678",
       "[受験者情報]\r\n会場コード=12345\r\n受験番号=678\r\n"},
      {"", "ABC", "", "", YAMADA, TARO, "ABC" YAMADA "_" TARO,
       "[受験者情報]\r\n姓=" YAMADA "\r\n名=" TARO "\r\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    Open({.abb = c.abb, .fileName = c.fileName});
    TfrmJPZZ0010& s = *screen;
    // Set after showing, so only the OK action sees debug mode. The window was already placed.
    s.DebugMode = true;
    // The first key names a directory that exists already: a fresh key is drawn.
    const std::string taken = paths.parentFolder + c.name + LBR "taken" RBR;
    CreateDirectoryA(taken.c_str(), nullptr);
    // The first key collides with the folder made above. The second must be drawn, and each draw
    // must ask for five characters.
    std::vector<std::string> keys{"taken", "Zq9k1"};
    s.makeRandomKey = [&](std::size_t n) {
      EXPECT_EQ(n, 5u);
      const std::string key = keys.front();
      keys.erase(keys.begin());
      return key;
    };
    int walks = 0;
    CountWalks(walks);
    s.KaiCdEdt.SetText(c.kaiCd);
    s.JuBanEdt.SetText(c.juBan);
    s.SeiEdt.SetText(c.sei);
    s.MeiEdt.SetText(c.mei);
    const std::vector<BoxInfo> boxes = Enter(c.abb.empty() ? s.SeiEdt : s.KaiCdEdt);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"情報|デバッグ中は削除できません．　"});
    EXPECT_EQ(s.ModalResult(), 1);
    EXPECT_TRUE(s.Busy);
    // One walk, although two keys were drawn: the package is measured once per OK, not once per
    // key.
    EXPECT_EQ(walks, 1);

    const std::string candidate = paths.parentFolder + c.name + LBR "Zq9k1" RBR;
    // The package's own folder is gone, renamed to the candidate folder.
    EXPECT_EQ(GetFileAttributesA(paths.package.c_str()), INVALID_FILE_ATTRIBUTES);
    const DWORD system = GetFileAttributesA((candidate + "\\system").c_str());
    EXPECT_EQ(system & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(ReadBytes(candidate + "\\system\\shiken.ini"), c.shiken);
    // system.ini gains the drawn key on a CR LF line of its own.
    EXPECT_NE(ReadBytes(candidate + "\\system\\system.ini").find("\r\n固有キー=Zq9k1\r\n"), std::string::npos);
    const std::string exam = candidate + "\\[1]模擬試験.exe";
    // The batch lies in the parent folder and runs the exam program from inside the renamed
    // candidate folder.
    EXPECT_EQ(ReadBytes(paths.parentFolder + "ExamAutoRunner.BAT"),
              LaunchBatchText(exam, exePath, paths.exeFolder, SystemFolder()));

    // Busy: Enter again does nothing more.
    EXPECT_TRUE(Enter(s.KaiCdEdt).empty());
    screen.reset();
  }
}

TEST_F(RegistrationScreen, FailuresPastValidationReportAndLeaveBackAndClose) {
  const std::string name = "EAR0112345_678" LBR "Zq9k1" RBR;
  struct Case {
    const char* what;
    PackageOptions package;
    std::function<void()> arrange;
    std::function<std::vector<std::string>()> texts;
    bool iniWritten, hidden, renamed;
  };
  const std::string deploy = "エラー|受験プログラムの展開に失敗しました。";
  // The cases show the order of the hand-over. The key is written to system.ini, then shiken.ini,
  // then the system folder is hidden, then the package is renamed. The exam program is looked for
  // after the rename. A thrown key failure writes nothing and is followed by the deployment
  // message.
  const Case cases[] = {
      {"shiken.ini cannot be written", {}, [&] { CreateDirectoryA(paths.shikenIni.c_str(), nullptr); },
       [&] { return std::vector<std::string>{"エラー|システム情報の書き込みに失敗しました。\r\n\r\n" + paths.shikenIni +
                                             " に書き込めません"}; },
       true, false, false},
      {"no exam program", {.examProgram = false}, [] {}, [&] { return std::vector<std::string>{deploy}; },
       true, true, true},
      {"a file of the candidate folder's name", {},
       [&] { WriteBytes(paths.parentFolder + name, "a file"); }, [&] { return std::vector<std::string>{deploy}; },
       true, true, false},
      {"a failure before the INI writes", {},
       [&] { screen->makeRandomKey = [](std::size_t) -> std::string { throw Error("鍵がありません"); }; },
       [&] { return std::vector<std::string>{"エラー|iniファイルの取得に失敗しました。\r\n\r\n鍵がありません", deploy}; },
       false, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    Open(c.package);
    TfrmJPZZ0010& s = *screen;
    // arrange runs after this, so the throwing key of the last case replaces this one.
    s.makeRandomKey = [](std::size_t) { return std::string("Zq9k1"); };
    c.arrange();
    s.KaiCdEdt.SetText("12345");
    s.JuBanEdt.SetText("678");
    const std::vector<BoxInfo> boxes = Enter(s.JuBanEdt, 2);
    EXPECT_EQ(Texts(boxes), c.texts()) << c.what;
    EXPECT_TRUE(s.Busy) << c.what;
    EXPECT_EQ(s.ModalResult(), 0) << c.what;
    // system.ini is read wherever the package ended up: renamed, or still in place.
    const std::string package = c.renamed ? paths.parentFolder + name : paths.package;
    EXPECT_EQ(GetFileAttributesA(paths.package.c_str()) == INVALID_FILE_ATTRIBUTES, c.renamed) << c.what;
    const std::string systemIni = ReadBytes(package + "\\system\\system.ini");
    EXPECT_EQ(systemIni.find("固有キー=Zq9k1") != std::string::npos, c.iniWritten) << c.what;
    EXPECT_EQ((GetFileAttributesA((package + "\\system").c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0, c.hidden) << c.what;
    // The batch is never written when the hand-over fails. The expected value is ReadBytes' text
    // for a missing file.
    EXPECT_EQ(ReadBytes(paths.parentFolder + "ExamAutoRunner.BAT"), "<missing>") << c.what;

    // OK and Enter do nothing more; back and close still end the screen.
    EXPECT_TRUE(Enter(s.KaiCdEdt).empty()) << c.what;
    // Back's mrNo reads as 7 and End's mrCancel as 2, even after the OK action has locked itself.
    s.BackBtn.Click();
    EXPECT_EQ(s.ModalResult(), 7) << c.what;
    s.EndBtn.Click();
    EXPECT_EQ(s.ModalResult(), 2) << c.what;
    screen.reset();
  }
}

// Bytes left for the candidate number: the parent folder, EAR01, 12345, "_", the bracketed key
// and the package's longest path, \system\1\setup.ini (one byte longer than \system\shiken.ini),
// take the rest of 259.
std::size_t NumberBytesLeft(const PackagePaths& paths) {
  // Example: a parent folder of 10 bytes leaves 259 - (10 + 5 + 5 + 1 + 9 + 19) = 210 bytes for
  // the number. The 19 is "\system\1\setup.ini": 7 + 2 + 10.
  return 259 - (paths.parentFolder.size() + 5 + 5 + 1 + 9 + 19);
}

TEST_F(RegistrationScreen, PackageValuesThatSteerAPathAndOverlongEntriesAreRefusedBeforeAnyChange) {
  const std::size_t numberBytes = NumberBytesLeft(paths);
  struct Case { const char* what; PackageOptions package; std::string kaiCd, juBan, sei, mei; const char* focus; };
  // Five package values that would steer a path, or put a quote or a control character into it.
  // The last case is an entry one byte over the limit, which alone moves the focus to its edit.
  const Case cases[] = {
      {"部種名称 climbing out", {.bushu = "\\..\\..\\evil"}, "12345", "678", "", "", nullptr},
      {"部種名称 with a quote", {.abb = "", .bushu = "x\"\\..\\模擬試験"}, "", "", YAMADA, TARO, nullptr},
      {"部種名称 with an escape", {.bushu = "模擬\x1b試験"}, "12345", "678", "", "", nullptr},
      {"ファイル名称 climbing out", {.abb = "", .fileName = "..\\..\\x"}, "", "", YAMADA, TARO, nullptr},
      {"開発コード with a colon", {.devCode = "C:x"}, "12345", "678", "", "", nullptr},
      {"candidate number one byte too long", {}, "12345", std::string(numberBytes + 1, '0'), "", "", "JuBanEdt"},
  };
  for (const Case& c : cases) {
    SetUp();
    Open(c.package);
    TfrmJPZZ0010& s = *screen;
    // The package's own exam program stands where a climbing 部種名称 would lead.
    WriteBytes(paths.parentFolder + "evil.exe", "MZ stand-in");
    const std::string parent = paths.parentFolder.substr(0, paths.parentFolder.size() - 1);
    const std::vector<std::string> before = Snapshot(parent);
    s.KaiCdEdt.SetText(c.kaiCd);
    s.JuBanEdt.SetText(c.juBan);
    s.SeiEdt.SetText(c.sei);
    s.MeiEdt.SetText(c.mei);
    // Enter goes to an edit of the mode in use: SeiEdt in name mode, JuBanEdt in venue mode.
    forms::Edit& in = c.kaiCd.empty() ? s.SeiEdt : s.JuBanEdt;
    EXPECT_EQ(Texts(Enter(in, 2)), std::vector<std::string>{"エラー|受験プログラムの展開に失敗しました。"}) << c.what;
    EXPECT_EQ(Snapshot(parent), before) << c.what;
    if (c.focus) {
      ASSERT_NE(Focused(), nullptr) << c.what;
      EXPECT_EQ(Focused()->name, c.focus) << c.what;
    }
    // Refused before anything was written. An entry can be corrected: the same entries are
    // refused again. A package value cannot: OK and Enter do nothing more.
    const bool entry = c.focus != nullptr;
    // A refused entry clears Busy so that it can be corrected. A refused package value keeps it
    // set.
    EXPECT_EQ(s.Busy, !entry) << c.what;
    EXPECT_EQ(s.ModalResult(), 0) << c.what;
    EXPECT_EQ(Texts(Enter(in, 2)), entry ? std::vector<std::string>{"エラー|受験プログラムの展開に失敗しました。"}
                                         : std::vector<std::string>{}) << c.what;
    EXPECT_EQ(Snapshot(parent), before) << c.what;
    s.BackBtn.Click();
    EXPECT_EQ(s.ModalResult(), 7) << c.what;
    screen.reset();
  }
  // At the limit the number is taken.
  SetUp();
  Open();
  screen->DebugMode = true;
  screen->KaiCdEdt.SetText("12345");
  screen->JuBanEdt.SetText(std::string(numberBytes, '0'));
  EXPECT_EQ(Texts(Enter(screen->JuBanEdt)), std::vector<std::string>{"情報|デバッグ中は削除できません．　"});
  EXPECT_EQ(screen->ModalResult(), 1);
}

TEST_F(RegistrationScreen, AVenueEntryRefusedForItsLengthIsCorrectedInItsField) {
  const std::size_t numberBytes = NumberBytesLeft(paths);
  Open();
  TfrmJPZZ0010& s = *screen;
  s.DebugMode = true;
  const std::string parent = paths.parentFolder.substr(0, paths.parentFolder.size() - 1);
  const std::vector<std::string> before = Snapshot(parent);
  s.KaiCdEdt.SetText("12345");
  s.JuBanEdt.SetText(std::string(numberBytes + 10, '0'));
  const std::vector<std::string> refused{"エラー|受験プログラムの展開に失敗しました。"};
  // Enter in the venue code's edit, yet the focus goes to the candidate number's edit, whose
  // length was refused.
  EXPECT_EQ(Texts(Enter(s.KaiCdEdt, 2)), refused);
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(Focused()->name, "JuBanEdt");
  EXPECT_FALSE(s.Busy);
  // 次へ > is refused again, then takes the corrected number.
  EXPECT_EQ(Texts(WithBoxes(2, [&] { s.OkBtn.Click(); forms::App().ProcessMessages(); })), refused);
  EXPECT_EQ(Snapshot(parent), before);
  EXPECT_EQ(Focused()->name, "JuBanEdt");
  // One byte under the limit is taken, and the debug box is the only box shown.
  s.JuBanEdt.SetText(std::string(numberBytes - 1, '0'));
  EXPECT_EQ(Texts(WithBoxes(1, [&] { s.OkBtn.Click(); forms::App().ProcessMessages(); })),
            std::vector<std::string>{"情報|デバッグ中は削除できません．　"});
  EXPECT_EQ(s.ModalResult(), 1);
}

// What the hand-over would write or rename through a link, or a settings file that another name
// shares, belongs to something else (a master copy): refused before anything is written. A
// symbolic link to a file cannot be shown here (Wine shows a Unix one as a plain file); the
// rule's native table holds it.
TEST_F(RegistrationScreen, EntriesThatAreNotThePackagesOwnAreRefusedBeforeAnyWrite) {
  const std::string master = paths.parentFolder + "master";
  const std::string system = paths.systemFolder.substr(0, paths.systemFolder.size() - 1);
  // A failed ASSERT inside this lambda only leaves the lambda. The HasFatalFailure check below
  // ends the test.
  const auto hardLink = [](const std::string& link, const std::string& target) {
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), target.c_str(), nullptr)) << GetLastError();
  };
  struct Case { const char* what; std::function<void()> arrange; };
  const Case cases[] = {
      {"the package a link to a master copy",
       [&] {
         // The package moves to master, and a folder link takes its place, so every write would
         // land in master.
         ASSERT_TRUE(MoveFileA(paths.package.c_str(), master.c_str()));
         testing_win::MakeFolderLink(master, paths.package);
       }},
      {"the system folder a link to a master's",
       [&] {
         ASSERT_TRUE(MoveFileA(system.c_str(), master.c_str()));
         testing_win::MakeFolderLink(master, system);
       }},
      {"system.ini hard-linked to a master's",
       [&] {
         CreateDirectoryA(master.c_str(), nullptr);
         ASSERT_TRUE(MoveFileA(paths.systemIni.c_str(), (master + "\\system.ini").c_str()));
         // system.ini now has two names, so its link count is 2.
         hardLink(paths.systemIni, master + "\\system.ini");
       }},
      {"shiken.ini hard-linked to a master's",
       [&] {
         CreateDirectoryA(master.c_str(), nullptr);
         WriteBytes(master + "\\shiken.ini", Ini({}, "受験者情報"));
         // shiken.ini is new to the package here. Only its hard link to master's copy stands in
         // the package's system folder.
         hardLink(paths.shikenIni, master + "\\shiken.ini");
       }},
  };
  for (const Case& c : cases) {
    SetUp();
    MakePackage({});
    c.arrange();
    if (HasFatalFailure()) return;
    Show();
    TfrmJPZZ0010& s = *screen;
    s.DebugMode = true;
    const std::string parent = paths.parentFolder.substr(0, paths.parentFolder.size() - 1);
    // master is snapshotted as well: a write through a link would show there even when the parent
    // folder looked unchanged.
    const std::vector<std::string> before = Snapshot(parent), masterBefore = Snapshot(master);
    s.KaiCdEdt.SetText("12345");
    s.JuBanEdt.SetText("678");
    // In debug mode a hand-over that got through would show the debug box. Only the deployment
    // error may appear.
    EXPECT_EQ(Texts(Enter(s.JuBanEdt, 2)), std::vector<std::string>{"エラー|受験プログラムの展開に失敗しました。"})
        << c.what;
    EXPECT_EQ(Snapshot(master), masterBefore) << c.what;
    EXPECT_EQ(Snapshot(parent), before) << c.what;
    EXPECT_TRUE(s.Busy) << c.what;
    EXPECT_EQ(s.ModalResult(), 0) << c.what;
    screen.reset();
    // The link is removed before the next SetUp cleans master, which the existing comment at SetUp
    // requires.
    DeleteTree(paths.package);  // the links as themselves, while their targets are there
    ASSERT_FALSE(testing_win::Exists(paths.package)) << c.what;
  }
}

TEST_F(RegistrationScreen, ABatchThatCannotBeStartedIsReportedAtOnce) {
  Open();
  TfrmJPZZ0010& s = *screen;
  s.makeRandomKey = [](std::size_t) { return std::string("Zq9k1"); };
  int starts = 0;
  // The fake sets its own last error, so the reported text shows that the screen reads the error
  // after the start fails.
  s.startBatch = [&](const std::string& batch, const BatchStartArea&) {
    ++starts;
    EXPECT_EQ(batch, paths.parentFolder + "ExamAutoRunner.BAT");
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  };
  s.KaiCdEdt.SetText("12345");
  s.JuBanEdt.SetText("678");
  const DWORD began = GetTickCount();
  EXPECT_EQ(Texts(Enter(s.JuBanEdt, 2)),
            std::vector<std::string>{"エラー|バッチファイルの実行に失敗しました。\r\n\r\n" +
                                     SystemErrorText(ERROR_FILE_NOT_FOUND, SystemMessage(ERROR_FILE_NOT_FOUND))});
  // The time is printed only, not asserted.
  std::printf("reported after %lu ms\n", static_cast<unsigned long>(GetTickCount() - began));
  // The batch is started once and not retried.
  EXPECT_EQ(starts, 1);
  // The screen stays: the candidate folder and the batch are there, OK does nothing more.
  EXPECT_EQ(s.ModalResult(), 0);
  EXPECT_TRUE(s.Busy);
  EXPECT_NE(GetFileAttributesA((paths.parentFolder + "EAR0112345_678" LBR "Zq9k1" RBR).c_str()),
            INVALID_FILE_ATTRIBUTES);
  // The candidate folder and the batch remain after the failed start.
  EXPECT_NE(ReadBytes(paths.parentFolder + "ExamAutoRunner.BAT"), "<missing>");
  EXPECT_TRUE(Enter(s.KaiCdEdt).empty());
  s.EndBtn.Click();
  EXPECT_EQ(s.ModalResult(), 2);
}

// The wait for the exam window, with the real look-up, message processing and clock.
TEST(ExamWindowWaitWin, FindsAWindowThatAMessageCreatesAndEndsAtTheBound) {
  const auto find = [] { return FindWindowA(nullptr, kExamWindowTitle) != nullptr; };
  const auto pause = [] {
    Sleep(kExamWindowPollMs);
    forms::App().ProcessMessages();
  };
  const auto now = [] { return GetTickCount64(); };
  // No window of that title may exist already, or both waits would end at once.
  ASSERT_FALSE(find());
  // With nothing to find, the wait ends as TimedOut at its bound of 800.
  EXPECT_EQ(WaitForExamWindow(find, pause, now, 800), ExamWindowWait::TimedOut);

  // The window appears only when this thread's messages are processed during the wait.
  forms::Form exam(nullptr, {.name = "exam", .clientWidth = 100, .clientHeight = 50, .text = kExamWindowTitle});
  // Static, so that the captureless timer callback can reach the form.
  static forms::Form* pending = nullptr;
  pending = &exam;
  // A thread timer with no window: it fires only when this thread's messages are processed, which
  // happens inside pause.
  const UINT_PTR timer = SetTimer(nullptr, 0, 300, testing_win::TimerProc([](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    pending->ShowForm();
  }));
  ASSERT_NE(timer, 0u);
  // The larger bound lets the timer's window appear during the wait, which then ends as Shown.
  EXPECT_EQ(WaitForExamWindow(find, pause, now, 20000), ExamWindowWait::Shown);
  EXPECT_TRUE(find());
}

}  // namespace
}  // namespace ear
