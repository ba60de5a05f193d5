/*
 * Tests for the batch text builders: EscapeBatchPath's caret and percent escaping, the whole
 * cleanup and launch batches, and BatchCommandLine's cmd invocation. Lines splits batch text at CR
 * LF. WithoutPacing then drops the counter, ping and bound lines, so that a test can compare only
 * the commands it specifies. AttemptBefore reads the pause and the loop bound from the three lines
 * above an attempt, which lets the timing tests reason in seconds.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <vector>

#include "package/batch.h"
#include "tests/sjis_samples.h"

namespace ear {
namespace {


// The cases show that space, "&", ";", ",", "=" and "^" get a caret while "%" is doubled, and that
// "(", ")", "!", tab and "@" pass unchanged. Each sign is escaped on its own, in order: "%^&"
// gives "%%" then "^^" then "^&".
TEST(EscapeBatchPath, EachSignInItsOrder) {
  struct Case { std::string path; std::string expected; };
  const Case cases[] = {
      {"C:\\exam\\ExamAutoRunner.exe", "C:\\exam\\ExamAutoRunner.exe"},
      {"C:\\a b\\", "C:\\a^ b\\"},
      {"100%", "100%%"},
      {"a^b", "a^^b"},
      {"%^&", "%%^^^&"},
      {"%%", "%%%%"},
      {"^^", "^^^^"},
      {"a&b;c,d=e", "a^&b^;c^,d^=e"},
      {"a =b", "a^ ^=b"},
      {"a" WSP "b", "a^" WSP "b"},
      {WSP WSP, "^" WSP "^" WSP},
      {"(x)!\t@", "(x)!\t@"},
      {"%PATH%", "%%PATH%%"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeBatchPath(c.path), c.expected) << c.path;
}

// A byte that follows a lead byte is copied unchanged, so it is never taken for a sign even when
// it equals one. Only a sign that stands alone, before or after such a character, gets its caret.
TEST(EscapeBatchPath, SecondBytesAreNeverSigns) {
  struct Case { std::string path; std::string expected; };
  const Case cases[] = {
      {"C:\\" TA UN "\\", "C:\\" TA UN "\\"},
      {TA "^", TA "^^"},
      {"^" UN, "^^" UN},
      {SO " " HYO, SO "^ " HYO},
      // ＝ (81 81) then "@": the 81 40 inside is no full-width space.
      {"\x81\x81\x40", "\x81\x81\x40"},
      {"\x81\x81" WSP, "\x81\x81^" WSP},
      // A lead byte alone at the end stays as it is.
      {"a&\x83", "a^&\x83"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeBatchPath(c.path), c.expected) << c.path;
}

// Empty text gives no lines. Text ending in CR LF gives no empty last line, because the loop stops
// once start reaches the end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      // A last piece with no CR LF gets a marker, so a missing terminator shows up as a mismatch
      // and is not silently accepted.
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // Skip both bytes of the CR LF.
    start = end + 2;
  }
  return lines;
}

constexpr const char* kSystem = "C:\\Windows\\system32";
// n is stringized, so PAUSE(2) is the exact two-count ping line that the builders produce for
// kSystem.
#define PAUSE(n) "\"C:\\Windows\\system32\\PING.EXE\" -n " #n " 127.0.0.1 >nul"

// A plain path needs no escaping. The batch first pauses about 3 s, then runs two retry loops,
// each pausing, counting and leaving for LblEnd after 180 tries. It always ends by deleting itself
// through %0.
TEST(CleanupBatch, WholeTextForAPlainPath) {
  EXPECT_EQ(CleanupBatchText("C:\\exam\\ExamAutoRunner.exe", kSystem),
            "SET /A EarTries=0\r\n"
            PAUSE(4) "\r\n"
            ":Lbl0\r\n"
            PAUSE(2) "\r\n"
            "SET /A EarTries+=1\r\n"
            "IF %EarTries% GTR 180 GOTO LblEnd\r\n"
            "DEL ^\"C:\\exam\\ExamAutoRunner.exe^\"\r\n"
            "IF EXIST ^\"C:\\exam\\ExamAutoRunner.exe^\" GOTO Lbl0\r\n"
            "cd..\r\n"
            ":Lbl1\r\n"
            PAUSE(2) "\r\n"
            "SET /A EarTries+=1\r\n"
            "IF %EarTries% GTR 180 GOTO LblEnd\r\n"
            "RMDIR ^\"C:\\exam\\^\"\r\n"
            "IF EXIST ^\"C:\\exam\\^\" GOTO Lbl1\r\n"
            ":LblEnd\r\n"
            "DEL %0\r\n"
            "EXIT\r\n");
}

// Ping must always be named as PING.EXE by its full quoted path, never as lowercase "ping". A
// trailing backslash on the system folder adds no second separator.
TEST(Batches, PingIsNamedByItsFullPathWhereverTheSystemFolderLies) {
  struct Case { std::string system; std::string pause; };
  const Case cases[] = {
      {"C:\\Windows\\system32", "\"C:\\Windows\\system32\\PING.EXE\" -n 2 127.0.0.1 >nul"},
      {"C:\\WINDOWS\\system32\\", "\"C:\\WINDOWS\\system32\\PING.EXE\" -n 2 127.0.0.1 >nul"},
      // Between plain quotes the signs stand for themselves, only "%" is doubled.
      {"D:\\Win 100% & ^\\" SO, "\"D:\\Win 100%% & ^\\" SO "\\PING.EXE\" -n 2 127.0.0.1 >nul"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    const auto cleanup = Lines(CleanupBatchText("C:\\a\\x.exe", c.system));
    const auto launch = Lines(LaunchBatchText("C:\\c\\[1]A.exe", "C:\\a\\x.exe", "C:\\a\\", c.system));
    for (const auto* lines : {&cleanup, &launch}) {
      int pauses = 0;
      for (const std::string& line : *lines) {
        EXPECT_EQ(line.find("ping"), std::string::npos) << line;
        if (line.find("PING") != std::string::npos) {
          ++pauses;
          if (line.find(" -n 2 ") != std::string::npos) {
            EXPECT_EQ(line, c.pause);
          }
        }
      }
      // Each batch has exactly three pauses: the long first one and one in each of its two loops.
      EXPECT_EQ(pauses, 3);
    }
  }
}

bool IsPacingOrBound(const std::string& line) {
  // Ping lines match only under kSystem's path, so WithoutPacing fits only batches built with
  // kSystem.
  return line.starts_with("SET /A EarTries") || line.starts_with("\"C:\\Windows\\system32\\PING.EXE\" ") ||
         line.starts_with("IF %EarTries% ") || line == ":LblEnd";
}

// The batch's lines as specified: the pacing and the bound left out.
std::vector<std::string> WithoutPacing(const std::string& batch) {
  std::vector<std::string> lines;
  for (const std::string& line : Lines(batch)) {
    if (!IsPacingOrBound(line)) lines.push_back(line);
  }
  return lines;
}

// Nine lines in order between the pacing; in a root folder only the executable and the
// batch go (no folder to leave and remove).
TEST(CleanupBatch, LinesInOrderBetweenThePacing) {
  // f empty: a root folder
  struct Case { std::string exe; std::string e; std::string f; };
  // e is the expected escaped executable path and f the escaped folder. A drive root and a UNC
  // share's top folder both leave f empty, so no folder is removed there.
  const Case cases[] = {
      {"C:\\a b\\ExamAutoRunner.exe", "C:\\a^ b\\ExamAutoRunner.exe", "C:\\a^ b\\"},
      {"C:\\p\\%^&;,=\\ExamAutoRunner.exe", "C:\\p\\%%^^^&^;^,^=\\ExamAutoRunner.exe",
       "C:\\p\\%%^^^&^;^,^=\\"},
      {"D:\\" SO WSP HYO "\\" TA "\\ExamAutoRunner.exe",
       "D:\\" SO "^" WSP HYO "\\" TA "\\ExamAutoRunner.exe", "D:\\" SO "^" WSP HYO "\\" TA "\\"},
      {"E:\\(x86)!\\ExamAutoRunner.exe", "E:\\(x86)!\\ExamAutoRunner.exe", "E:\\(x86)!\\"},
      {"C:\\ExamAutoRunner.exe", "C:\\ExamAutoRunner.exe", ""},
      {"\\\\srv\\a b\\ExamAutoRunner.exe", "\\\\srv\\a^ b\\ExamAutoRunner.exe", ""},
      // A "%" in the parent folder's name is doubled like any other.
      {"C:\\100%完了\\a\\ExamAutoRunner.exe", "C:\\100%%完了\\a\\ExamAutoRunner.exe",
       "C:\\100%%完了\\a\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exe);
    std::vector<std::string> expected = {
        ":Lbl0",
        "DEL ^\"" + c.e + "^\"",
        "IF EXIST ^\"" + c.e + "^\" GOTO Lbl0",
    };
    // The folder steps come only when the executable lies in a folder that can be left and
    // removed.
    if (!c.f.empty()) {
      expected.insert(expected.end(), {
          "cd..",
          ":Lbl1",
          "RMDIR ^\"" + c.f + "^\"",
          "IF EXIST ^\"" + c.f + "^\" GOTO Lbl1",
      });
    }
    expected.insert(expected.end(), {"DEL %0", "EXIT"});
    EXPECT_EQ(WithoutPacing(CleanupBatchText(c.exe, kSystem)), expected);
  }
}

// A delete of the executable, which is retried; the batch deletes itself once, at its end.
bool DeletesTheExecutable(const std::string& line) {
  // Requiring a closing ".exe^\"" keeps the batch's own "DEL %0" from counting.
  return line.starts_with("DEL ^\"") && line.ends_with(".exe^\"");
}

// Each executable delete and each RMDIR must come right after a pause, an increment and the bound
// check, in that order, so no attempt runs unpaced or uncounted.
TEST(CleanupBatch, EveryAttemptIsPacedAndCountedBeforeItRuns) {
  const auto lines = Lines(CleanupBatchText("C:\\a\\ExamAutoRunner.exe", kSystem));
  int pausesSinceStart = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // ping -n N waits N - 1 seconds, so PAUSE(4) adds 3 and PAUSE(2) adds 1. Before the first
    // delete that makes 3 + 1 = 4.
    if (lines[i] == PAUSE(4)) pausesSinceStart += 3;
    if (lines[i] == PAUSE(2)) pausesSinceStart += 1;
    if (DeletesTheExecutable(lines[i]) || lines[i].starts_with("RMDIR ")) {
      // Asserted so that i - 3 cannot wrap below zero.
      ASSERT_GE(i, 3u);
      EXPECT_EQ(lines[i - 3], PAUSE(2)) << lines[i];
      EXPECT_EQ(lines[i - 2], "SET /A EarTries+=1") << lines[i];
      EXPECT_EQ(lines[i - 1], "IF %EarTries% GTR 180 GOTO LblEnd") << lines[i];
    }
    // The launcher lingers ~2 s after closing under Wine: the first delete waits ~4 s.
    if (DeletesTheExecutable(lines[i])) {
      EXPECT_GE(pausesSinceStart, 4);
    }
  }
  // The counter must be set before its first increment.
  EXPECT_EQ(lines.front(), "SET /A EarTries=0");
}

// The launch batch starts the exam only if it exists, with each existence test made first in plain
// quotes and then in caret quotes. It then pauses about 5 s and tries the executable's delete up
// to 3600 times. It resets the counter and tries the folder up to 10 times. A missing exam or a
// spent bound jumps to Lbl2, where the batch deletes itself. Plain-quoted copies only double "%",
// while caret-quoted ones escape every sign. In a root there is no folder loop.
TEST(LaunchBatch, WholeTextForHostilePaths) {
  struct Case {
    const char* label;
    std::string exam, exe, exeFolder;
    std::string text;
  };
  const Case cases[] = {
      {"plain", "C:\\p\\ABC_1\x81\x6d" "aB3xZ\x81\x6e\\[1]TEST.exe", "C:\\p\\e\\ExamAutoRunner.exe", "C:\\p\\e\\",
       "cd..\r\n"
       "IF EXIST \"C:\\p\\ABC_1\x81\x6d" "aB3xZ\x81\x6e\\[1]TEST.exe\" GOTO LblStart\r\n"
       "IF NOT EXIST ^\"C:\\p\\ABC_1\x81\x6d" "aB3xZ\x81\x6e\\[1]TEST.exe^\" GOTO Lbl2\r\n"
       ":LblStart\r\n"
       "START /b \"\" ^\"C:\\p\\ABC_1\x81\x6d" "aB3xZ\x81\x6e\\[1]TEST.exe^\"\r\n"
       "SET /A EarTries=0\r\n"
       PAUSE(6) "\r\n"
       ":Lbl0\r\n"
       PAUSE(2) "\r\n"
       "SET /A EarTries+=1\r\n"
       "IF %EarTries% GTR 3600 GOTO Lbl2\r\n"
       "DEL ^\"C:\\p\\e\\ExamAutoRunner.exe^\"\r\n"
       "IF EXIST \"C:\\p\\e\\ExamAutoRunner.exe\" GOTO Lbl0\r\n"
       "IF EXIST ^\"C:\\p\\e\\ExamAutoRunner.exe^\" GOTO Lbl0\r\n"
       "SET /A EarTries=0\r\n"
       ":Lbl1\r\n"
       PAUSE(2) "\r\n"
       "SET /A EarTries+=1\r\n"
       "IF %EarTries% GTR 10 GOTO Lbl2\r\n"
       "RMDIR ^\"C:\\p\\e\\^\"\r\n"
       "IF EXIST \"C:\\p\\e\\\" GOTO Lbl1\r\n"
       "IF EXIST ^\"C:\\p\\e\\^\" GOTO Lbl1\r\n"
       ":Lbl2\r\n"
       "DEL %0\r\n"
       "EXIT\r\n"},
      {"every sign, second bytes 5C and 5E",
       "D:\\q " WSP "&^%;,=()!\\" SO HYO TA UN "_x\\[1]" UN " " TA ".exe",
       "D:\\q " WSP "&^%;,=()!\\" SO " " HYO "\\ExamAutoRunner.exe",
       "D:\\q " WSP "&^%;,=()!\\" SO " " HYO "\\",
       "cd..\r\n"
       "IF EXIST \"D:\\q " WSP "&^%%;,=()!\\" SO HYO TA UN "_x\\[1]" UN " " TA ".exe\" GOTO LblStart\r\n"
       "IF NOT EXIST ^\"D:\\q^ ^" WSP "^&^^%%^;^,^=()!\\" SO HYO TA UN "_x\\[1]" UN "^ " TA ".exe^\" GOTO Lbl2\r\n"
       ":LblStart\r\n"
       "START /b \"\" ^\"D:\\q^ ^" WSP "^&^^%%^;^,^=()!\\" SO HYO TA UN "_x\\[1]" UN "^ " TA ".exe^\"\r\n"
       "SET /A EarTries=0\r\n"
       PAUSE(6) "\r\n"
       ":Lbl0\r\n"
       PAUSE(2) "\r\n"
       "SET /A EarTries+=1\r\n"
       "IF %EarTries% GTR 3600 GOTO Lbl2\r\n"
       "DEL ^\"D:\\q^ ^" WSP "^&^^%%^;^,^=()!\\" SO "^ " HYO "\\ExamAutoRunner.exe^\"\r\n"
       "IF EXIST \"D:\\q " WSP "&^%%;,=()!\\" SO " " HYO "\\ExamAutoRunner.exe\" GOTO Lbl0\r\n"
       "IF EXIST ^\"D:\\q^ ^" WSP "^&^^%%^;^,^=()!\\" SO "^ " HYO "\\ExamAutoRunner.exe^\" GOTO Lbl0\r\n"
       "SET /A EarTries=0\r\n"
       ":Lbl1\r\n"
       PAUSE(2) "\r\n"
       "SET /A EarTries+=1\r\n"
       "IF %EarTries% GTR 10 GOTO Lbl2\r\n"
       "RMDIR ^\"D:\\q^ ^" WSP "^&^^%%^;^,^=()!\\" SO "^ " HYO "\\^\"\r\n"
       "IF EXIST \"D:\\q " WSP "&^%%;,=()!\\" SO " " HYO "\\\" GOTO Lbl1\r\n"
       "IF EXIST ^\"D:\\q^ ^" WSP "^&^^%%^;^,^=()!\\" SO "^ " HYO "\\^\" GOTO Lbl1\r\n"
       ":Lbl2\r\n"
       "DEL %0\r\n"
       "EXIT\r\n"},
      // In a drive's root only the executable and the batch go: no RMDIR of the root.
      {"root", "C:\\A_1\x81\x6dk\x81\x6e\\[1]T.exe", "C:\\ExamAutoRunner.exe", "C:\\",
       "cd..\r\n"
       "IF EXIST \"C:\\A_1\x81\x6dk\x81\x6e\\[1]T.exe\" GOTO LblStart\r\n"
       "IF NOT EXIST ^\"C:\\A_1\x81\x6dk\x81\x6e\\[1]T.exe^\" GOTO Lbl2\r\n"
       ":LblStart\r\n"
       "START /b \"\" ^\"C:\\A_1\x81\x6dk\x81\x6e\\[1]T.exe^\"\r\n"
       "SET /A EarTries=0\r\n"
       PAUSE(6) "\r\n"
       ":Lbl0\r\n"
       PAUSE(2) "\r\n"
       "SET /A EarTries+=1\r\n"
       "IF %EarTries% GTR 3600 GOTO Lbl2\r\n"
       "DEL ^\"C:\\ExamAutoRunner.exe^\"\r\n"
       "IF EXIST \"C:\\ExamAutoRunner.exe\" GOTO Lbl0\r\n"
       "IF EXIST ^\"C:\\ExamAutoRunner.exe^\" GOTO Lbl0\r\n"
       ":Lbl2\r\n"
       "DEL %0\r\n"
       "EXIT\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LaunchBatchText(c.exam, c.exe, c.exeFolder, kSystem), c.text) << c.label;
  }
}

// Each of the three plain-quoted tests must appear exactly once, and LblStart is targeted only by
// the first of them. Removing these leaves the twelve caret-quoted commands, compared in order.
TEST(LaunchBatch, TwelveLinesInOrderBetweenThePacing) {
  const std::string exam = "C:\\p\\" SO "_" TA "\\[1]A.exe";
  const std::string e = "^\"C:\\p\\" SO "_" TA "\\[1]A.exe^\"";
  std::vector<std::string> lines =
      WithoutPacing(LaunchBatchText(exam, "C:\\p\\a b\\x.exe", "C:\\p\\a b\\", kSystem));
  // The Wine accommodation: a plain-quoted test of the same path before each caret-quoted one.
  const std::vector<std::string> plainTests = {
      "IF EXIST \"C:\\p\\" SO "_" TA "\\[1]A.exe\" GOTO LblStart",
      "IF EXIST \"C:\\p\\a b\\x.exe\" GOTO Lbl0",
      "IF EXIST \"C:\\p\\a b\\\" GOTO Lbl1",
  };
  for (const std::string& line : plainTests) {
    // std::erase returns how many it removed, so 1 shows the line was there exactly once.
    EXPECT_EQ(std::erase(lines, line), 1u) << line;
  }
  std::erase(lines, ":LblStart");
  const std::vector<std::string> expected = {
      "cd..",
      "IF NOT EXIST " + e + " GOTO Lbl2",
      "START /b \"\" " + e,
      ":Lbl0",
      "DEL ^\"C:\\p\\a^ b\\x.exe^\"",
      "IF EXIST ^\"C:\\p\\a^ b\\x.exe^\" GOTO Lbl0",
      ":Lbl1",
      "RMDIR ^\"C:\\p\\a^ b\\^\"",
      "IF EXIST ^\"C:\\p\\a^ b\\^\" GOTO Lbl1",
      ":Lbl2",
      "DEL %0",
      "EXIT",
  };
  EXPECT_EQ(lines, expected);
}

// The pause before an attempt (ping -n N waits N - 1 seconds) and the loop's bound, for the
// attempt on the given line.
struct Attempt {
  // Both fields stay 0 when the lines above are not the expected pause and bound lines.
  int pauseSeconds = 0;
  int bound = 0;
};

// For example, lines PAUSE(2), "SET /A EarTries+=1" and "IF %EarTries% GTR 3600 GOTO Lbl2" above
// `at` give {1, 3600}. Anything without the increment two lines up gives {0, 0}.
Attempt AttemptBefore(const std::vector<std::string>& lines, std::size_t at) {
  Attempt a;
  if (at < 3 || !lines[at - 2].starts_with("SET /A EarTries+=1")) return a;
  if (std::sscanf(lines[at - 3].c_str(), "\"C:\\Windows\\system32\\PING.EXE\" -n %d", &a.pauseSeconds) == 1) {
    --a.pauseSeconds;
  }
  // "%%" in the format matches one literal "%". On a mismatch, bound stays 0.
  std::sscanf(lines[at - 1].c_str(), "IF %%EarTries%% GTR %d", &a.bound);
  return a;
}

// With a 1 s pause and a bound of 3600, the executable is tried for 3600 s, covering an hour. The
// folder is tried for 1 × 10 = 10 s, within the 60 s limit.
TEST(LaunchBatch, TriesTheExecutableForAnHourAndTheFolderAFewTimes) {
  const auto lines = Lines(LaunchBatchText("C:\\p\\c\\[1]A.exe", "C:\\p\\e\\x.exe", "C:\\p\\e\\", kSystem));
  int deletes = 0, removes = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Attempt a = AttemptBefore(lines, i);
    if (DeletesTheExecutable(lines[i])) {
      ++deletes;
      // A launcher left open for most of an hour (a box nobody closes) is still deleted.
      EXPECT_GE(a.pauseSeconds, 1);
      EXPECT_GE(a.pauseSeconds * a.bound, 3600);
    }
    if (lines[i].starts_with("RMDIR")) {
      ++removes;
      // A folder that holds the candidate's files never empties: the batch soon gives up.
      EXPECT_EQ(lines[i - 5], "SET /A EarTries=0");
      EXPECT_GE(a.pauseSeconds, 1);
      EXPECT_LE(a.pauseSeconds * a.bound, 60);
      EXPECT_EQ(lines[i], "RMDIR ^\"C:\\p\\e\\^\"");
    }
  }
  // Exactly one attempt line of each kind, so a loop cannot be duplicated unnoticed.
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(removes, 1);
}

// /d skips cmd's AutoRun commands. /s with /c strips only the outer pair of quotes, so a path
// holding "(", "&" or "!" stays whole inside the inner pair. /v:off keeps "!" literal.
TEST(Batches, CommandLineRunsTheBatchWholeWithDelayedExpansionOff) {
  struct Case { std::string batch; std::string line; };
  const Case cases[] = {
      {"C:\\p\\ExamAutoRunner.BAT", "cmd.exe /d /s /v:off /c \"\"C:\\p\\ExamAutoRunner.BAT\"\""},
      {"C:\\(x86) & a!b\\" SO "\\ExamAutoRunner.BAT",
       "cmd.exe /d /s /v:off /c \"\"C:\\(x86) & a!b\\" SO "\\ExamAutoRunner.BAT\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(BatchCommandLine(c.batch), c.line);
}

}  // namespace
}  // namespace ear
