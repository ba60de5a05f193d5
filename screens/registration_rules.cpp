/*
 * Turns the registration screen's typed fields into CheckResult values without touching any
 * window. Each check returns the default result (ok, no focus, no message) or a Fail naming the
 * edit to focus and the coded message. The venue code and candidate number checks both read their
 * text through ParseInteger. The names are checked in two stages: their content first, then the
 * path length they produce under a parent folder.
 */
#include "screens/registration_rules.h"

#include "base/sjis.h"
#include "package/candidate_folder.h"

namespace ear {
namespace {

// Gives the value of a hexadecimal digit in either case, or -1, which ParseInteger treats as a
// failed parse.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

CheckResult Fail(RegistrationEdit focus, const char* message) { return {false, focus, message}; }

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    i += 1;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == text.size()) return std::nullopt;  // no digits at all

  std::uint64_t value = 0;
  // Checked after every digit, so the uint64 never overflows; leading zeros keep value at 0, so
  // "0000000000002147483647" passes.
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
  for (; i < text.size(); ++i) {
    const int d = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (d < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
    if (value > limit) return std::nullopt;
  }
  // Hexadecimal is read as 32 signed bits first; the sign then negates with wrap-around.
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  // Example: "-0x10" gives bits 16, then 0u-16 = 0xFFFFFFF0, read back as -16; "-$FFFFFFFF" gives
  // 1.
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

CheckResult CheckVenueCode(std::string_view kaiCd) {
  if (kaiCd.empty()) return Fail(RegistrationEdit::KaiCdEdt, kMsgVenueCodeEmpty);
  const auto value = ParseInteger(kaiCd);
  // size() counts bytes and spaces count too, so "   12" passes as 12.
  if (!IsAllSingleByte(kaiCd) || kaiCd.size() != 5 || !value || *value == 999999) {
    return Fail(RegistrationEdit::KaiCdEdt, kMsgVenueCodeInvalid);
  }
  return {};
}

CheckResult CheckCandidateNumber(std::string_view juBan) {
  if (juBan.empty()) return Fail(RegistrationEdit::JuBanEdt, kMsgCandidateNumberEmpty);
  const auto value = ParseInteger(juBan);
  // There is no length rule here; hexadecimal such as "-$F423F" also reaches the marker.
  if (!value || *value == -999999) return Fail(RegistrationEdit::JuBanEdt, kMsgCandidateNumberInvalid);
  return {};
}

CheckResult CheckNames(std::string_view sei, std::string_view mei) {
  if (sei.empty()) return Fail(RegistrationEdit::SeiEdt, kMsgNameEmpty);
  if (mei.empty()) return Fail(RegistrationEdit::MeiEdt, kMsgNameEmpty);
  // Both names are tested for emptiness before either's characters.
  if (HasForbiddenFileNameChar(sei)) return Fail(RegistrationEdit::SeiEdt, kMsgNameForbiddenChar);
  if (HasForbiddenFileNameChar(mei)) return Fail(RegistrationEdit::MeiEdt, kMsgNameForbiddenChar);
  return {};
}

CheckResult CheckNamesFit(std::string_view sei, std::string_view mei, std::string_view parentFolder,
                          const PackageSettings& settings, std::size_t longestInside) {
  if (LongestCandidatePath(parentFolder, settings, longestInside, sei, mei) > kMaxPathBytes) {
    // Byte lengths decide the focus; on a tie the surname takes it.
    return Fail(mei.size() > sei.size() ? RegistrationEdit::MeiEdt : RegistrationEdit::SeiEdt, kMsgNameTooLong);
  }
  return {};
}

}  // namespace ear
