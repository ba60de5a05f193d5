#pragma once
// Where the launcher may run: every path it makes is CP932 bytes handed to the system's ANSI
// calls and, for the batch, to cmd's command line; a place those cannot name exactly would
// lead it to another folder's files.
#include <cstddef>
#include <string>
#include <string_view>

namespace ear {

enum class PlaceFault {
  none,
  notInCodePage,     // a character of the path has no CP932 form (the system would use a look-alike)
  tooLong,           // the ANSI calls take at most 259 bytes
  variableInParent,  // cmd would expand "%NAME%" in the batch's path on its command line
};

// The longest executable path (CP932 bytes) the ANSI calls take.
inline constexpr std::size_t kMaxExePathBytes = 259;

// exePath: the executable path in CP932; exact: whether the system's Unicode path came back
// unchanged from those bytes (the folder and the parent are its prefixes, so they do too).
PlaceFault CheckPlace(std::string_view exePath, bool exact);

// The detail lines of the refused place's box (kMsgPlaceRefused): what is wrong with the
// folder's name and where to put the launcher instead.
std::string PlaceFaultDetail(PlaceFault fault);

}  // namespace ear
