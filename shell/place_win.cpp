#include "shell/place_win.h"

#include <string>

#include "base/module_path.h"
#include "base/text_win.h"
#include "screens/coded_message_win.h"
#include "screens/launcher_messages.h"
#include "shell/place.h"

namespace ear {

bool PlaceAllowed() {
  const std::wstring wide = ExecutablePathWide();
  std::string bytes, ansi;
  // Shift-JIS is what the paths, INI files and batches are; the A calls read the ANSI page.
  const bool exact = NarrowExactly(wide, kTextCodePage, bytes) && NarrowExactly(wide, kFileSystemCodePage, ansi);
  const PlaceFault fault = CheckPlace(bytes, exact);
  if (fault == PlaceFault::none) return true;
  ShowCodedMessage(nullptr, kMsgPlaceRefused, PlaceFaultDetail(fault));
  return false;
}

}  // namespace ear
