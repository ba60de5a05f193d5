#pragma once
// The registration screen's input checks as pure decisions: which edit takes the
// focus and which coded message is shown. The Windows layer applies the result.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "package/package_settings.h"
#include "screens/launcher_messages.h"

namespace ear {

// Reads a typed number: leading spaces (0x20 only), at most one sign, then decimal
// digits within int32, or up to 32 bits of hexadecimal after "$", "x", "X", "0x"
// or "0X", taken as signed before a "-" negates it. Nothing may follow the digits.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// The edit that a failed check focuses.
enum class RegistrationEdit { None, SeiEdt, MeiEdt, KaiCdEdt, JuBanEdt };

struct CheckResult {
  bool ok = true;
  RegistrationEdit focus = RegistrationEdit::None;
  std::string message;  // coded message for ShowCodedMessage; empty when ok
};


// Venue code: not empty; 5 single-byte characters that read as an integer other
// than the marker 999999.
CheckResult CheckVenueCode(std::string_view kaiCd);

// Candidate number: not empty; reads as an integer other than the marker -999999.
CheckResult CheckCandidateNumber(std::string_view juBan);

// Names: both filled in (blanks pass); then neither holds a character that file names forbid.
CheckResult CheckNames(std::string_view sei, std::string_view mei);

// Names that passed CheckNames: together they keep the candidate folder's paths within
// kMaxPathBytes (the focus goes to the longer name, the surname on a tie); longestInside as
// LongestCandidatePath takes it.
CheckResult CheckNamesFit(std::string_view sei, std::string_view mei, std::string_view parentFolder,
                          const PackageSettings& settings, std::size_t longestInside);

}  // namespace ear
