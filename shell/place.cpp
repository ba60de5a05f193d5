#include "shell/place.h"

#include <algorithm>

#include "package/paths.h"

namespace ear {

PlaceFault CheckPlace(std::string_view exePath, bool exact) {
  if (!exact) return PlaceFault::notInCodePage;
  if (exePath.size() > kMaxExePathBytes) return PlaceFault::tooLong;
  // The batch runs as PARENT\ExamAutoRunner.BAT on cmd's command line, where "%" cannot be
  // escaped: two of them may enclose a variable's name. One alone is kept as it is. 0x25 is
  // never the second byte of a Shift-JIS character.
  const std::string parent = ParentFolder(exePath);
  if (std::count(parent.begin(), parent.end(), '%') >= 2) return PlaceFault::variableInParent;
  return PlaceFault::none;
}

std::string PlaceFaultDetail(PlaceFault fault) {
  // Lines the box shows as written, never wrapped at a place of its own choosing.
  const char* reason = "";
  switch (fault) {
    case PlaceFault::none:
      return {};
    case PlaceFault::notInCodePage:
      reason = "フォルダーの名前に、シフト JIS にない\r\n文字が含まれています。";
      break;
    case PlaceFault::tooLong:
      reason = "ランチャーの場所が深すぎます（パスが\r\n259 バイトを超えています）。";
      break;
    case PlaceFault::variableInParent:
      reason = "上のフォルダーの名前に「%」が 2 つ以上\r\n含まれています。";
      break;
  }
  return std::string(reason) + "\r\nランチャーのフォルダーごと、C:\\試験 などの\r\n浅い場所に移してから起動してください。";
}

}  // namespace ear
