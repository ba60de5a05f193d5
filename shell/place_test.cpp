/*
 * Tests CheckPlace against a table of executable paths and the text PlaceFaultDetail gives for
 * each fault. The first test runs every case under its own trace label. The cases cover the
 * 259-byte boundary, an inexact path, and the two-"%" rule, which applies to the parent folder
 * only. The second test checks three things for each fault's detail: it names the advised folder,
 * every CRLF-separated line fits in 44 bytes, and its first line differs from every other fault's.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/place.h"

namespace ear {
namespace {

TEST(Place, RefusesWhatTheAnsiCallsAndCmdCannotNameExactly) {
  // "C:\" (3) + 235 a's + "\b\" (3) + "ExamAutoRunner.exe" (18) makes exactly 259; the "260 bytes"
  // case adds one 'a'.
  const std::string deep = "C:\\" + std::string(235, 'a') + "\\b\\ExamAutoRunner.exe";  // 259 bytes
  struct Case {
    const char* label;
    std::string exe;
    bool exact;
    PlaceFault fault;
  };
  const Case cases[] = {
      {"plain", "C:\\exam\\ExamAutoRunner\\ExamAutoRunner.exe", true, PlaceFault::none},
      {"look-alike", "C:\\cafe\\ExamAutoRunner\\ExamAutoRunner.exe", false, PlaceFault::notInCodePage},
      {"259 bytes", deep, true, PlaceFault::none},
      {"260 bytes", "C:\\" + std::string(236, 'a') + "\\b\\ExamAutoRunner.exe", true, PlaceFault::tooLong},
      {"a variable in the parent", "C:\\%OS%\\ExamAutoRunner\\ExamAutoRunner.exe", true,
       PlaceFault::variableInParent},
      {"two signs far apart", "C:\\5%\\x\\10%\\ExamAutoRunner\\ExamAutoRunner.exe", true,
       PlaceFault::variableInParent},
      {"one sign in the parent", "C:\\100%\x8A\xAE\x97\xB9\\ExamAutoRunner\\ExamAutoRunner.exe", true,
       PlaceFault::none},
      // Only the parent is on cmd's command line; the batch's own lines escape every path.
      {"signs in the launcher's folder", "C:\\exam\\%OS%\\ExamAutoRunner.exe", true, PlaceFault::none},
      {"a root install", "C:\\ExamAutoRunner.exe", true, PlaceFault::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(CheckPlace(c.exe, c.exact), c.fault);
  }
  EXPECT_EQ(deep.size(), kMaxExePathBytes);
}

TEST(Place, EachFaultSaysWhatIsWrongAndWhereToGo) {
  EXPECT_EQ(PlaceFaultDetail(PlaceFault::none), "");
  const std::string advice = "C:\\試験";
  std::string seen;
  for (PlaceFault f : {PlaceFault::notInCodePage, PlaceFault::tooLong, PlaceFault::variableInParent}) {
    const std::string detail = PlaceFaultDetail(f);
    EXPECT_NE(detail.find(advice), std::string::npos) << detail;
    // The box shows each line as it is: no line so long that the box would wrap it.
    for (std::size_t at = 0, end = 0; end != std::string::npos; at = end + 2) {
      // Once no CRLF remains, end is npos and substr takes the rest of the string, so the last
      // line is measured before the loop stops.
      end = detail.find("\r\n", at);
      EXPECT_LE(detail.substr(at, end - at).size(), 44u) << detail.substr(at, end - at);
    }
    const std::string reason = detail.substr(0, detail.find("\r\n"));
    // seen holds every earlier first line joined together, so finding this one inside it means a
    // reason repeats another's.
    EXPECT_EQ(seen.find(reason), std::string::npos) << "a reason of its own: " << reason;
    seen += reason;
  }
}

}  // namespace
}  // namespace ear
