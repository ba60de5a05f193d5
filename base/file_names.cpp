/*
 * Builds and reads back the names that whole-file writes use. LongPathForm and JoinWide assemble
 * wide paths. TemporaryFileOwner accepts only a string that TemporaryFileName could have produced
 * for an attempt from 1 to kTemporaryFileAttempts, so a user's file of a similar name is not taken
 * for a temporary file.
 */
#include "base/file_names.h"

#include <charconv>

namespace ear {

std::wstring LongPathForm(std::wstring_view absolutePath) {
  if (absolutePath.starts_with(L"\\\\?\\")) return std::wstring(absolutePath);
  // The device prefix "\\.\" is four characters long, like "\\?\", so swapping one for the other
  // turns "\\.\C:\exam" into "\\?\C:\exam".
  if (absolutePath.starts_with(L"\\\\.\\")) return L"\\\\?\\" + std::wstring(absolutePath.substr(4));
  // A UNC path loses its two leading backslashes and keeps server and share: "\\server\share\x"
  // becomes "\\?\UNC\server\share\x".
  if (absolutePath.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + std::wstring(absolutePath.substr(2));
  return L"\\\\?\\" + std::wstring(absolutePath);
}

std::wstring JoinWide(std::wstring_view folder, std::wstring_view name) {
  std::wstring path(folder);
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  path += name;
  return path;
}

namespace {

// Digits of one number in the given base with no sign and no leading zero; none otherwise.
std::optional<unsigned long> Number(std::string_view digits, int base) {
  // Eight hex digits hold any 32-bit id, and TemporaryFileName writes no more. The leading-zero
  // test also rejects "0" itself, and the character check below leaves from_chars no input it can
  // refuse.
  if (digits.empty() || digits.size() > 8 || digits[0] == '0') return std::nullopt;
  for (const char c : digits) {
    if (!((c >= '0' && c <= '9') || (base == 16 && c >= 'a' && c <= 'f'))) return std::nullopt;
  }
  unsigned long value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  return value;
}

}  // namespace

std::string TemporaryFileName(std::string_view prefix, unsigned long process, int attempt) {
  char hex[sizeof(unsigned long) * 2 + 1];
  const auto end = std::to_chars(hex, hex + sizeof hex, process, 16).ptr;
  return std::string(prefix) + std::string(hex, end) + "-" + std::to_string(attempt) + ".tmp";
}

std::optional<unsigned long> TemporaryFileOwner(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || !name.ends_with(".tmp")) return std::nullopt;
  // Drops the prefix and the four characters of ".tmp": ".earcheck-1f4-1.tmp" with prefix
  // ".earcheck-" leaves "1f4-1".
  name = name.substr(prefix.size(), name.size() - prefix.size() - 4);
  // Only the first dash splits id from attempt. In "1f4-1-2" the second dash falls in the attempt
  // part, which then fails the digit check.
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::optional<unsigned long> attempt = Number(name.substr(dash + 1), 10);
  // Attempt "0" fails the leading-zero rule and 1000 exceeds kTemporaryFileAttempts, so only
  // counts that a writer tries are accepted.
  if (!attempt || *attempt > kTemporaryFileAttempts) return std::nullopt;
  return Number(name.substr(0, dash), 16);
}

}  // namespace ear
