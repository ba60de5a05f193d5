/*
 * Converts between byte text and UTF-16. Each direction makes a sizing call with no buffer and
 * then a filling call of that size. NarrowExactly adds a round trip, so that only text the code
 * page holds exactly is accepted.
 */
#include "base/text_win.h"

#include <windows.h>

namespace ear {

std::wstring Widen(std::string_view text, unsigned codePage) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view text, unsigned codePage) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

bool NarrowExactly(std::wstring_view text, unsigned codePage, std::string& bytes) {
  bytes.clear();
  if (text.empty()) return true;
  const int size = static_cast<int>(text.size());
  // The UTF-8 page refuses the flag; it has no look-alikes to turn off.
  DWORD flags = WC_NO_BEST_FIT_CHARS;
  // A zero from the sizing call is taken to mean the flag was refused, and the call is retried
  // without it. The flags that succeed are then used for the filling call.
  int n = WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (n == 0) {
    flags = 0;
    n = WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
  }
  if (n <= 0) return false;
  bytes.resize(static_cast<size_t>(n));
  WideCharToMultiByte(codePage, flags, text.data(), size, bytes.data(), n, nullptr, nullptr);
  // Widening the bytes back catches what the flag alone does not. A character replaced by the
  // page's default character, like "é" under 932, no longer matches.
  return Widen(bytes, codePage) == text;
}

}  // namespace ear
