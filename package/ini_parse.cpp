/*
 * Reads Windows profile text off Windows. ProfileText turns a file's bytes into Shift-JIS text,
 * chosen by its byte-order mark. IniEntries splits that text into section and key entries, and
 * Find walks them to the first matching section and key. FindIniValue and FindIniLine shape that
 * hit into a value or a line number, while ReadIniText and IniHoldsWrittenValue chain conversion
 * and lookup on raw file bytes. The two Shift-JIS scans work on the text directly and count lines
 * as IniEntries does, with CR LF as one end.
 */
#include "package/ini_parse.h"

#include "base/sjis.h"
#include "package/ini.h"

namespace ear {

namespace {

// The profile reader's blanks: the ASCII white space and Ctrl-Z (an old end-of-file
// mark). The full-width space is text and stays in names and values.
std::size_t BlankLengthAt(std::string_view s, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  // Gives 1 for space, 0x09-0x0D (tab through CR) and 0x1A. Every other byte gives 0, including
  // every byte of a two-byte character, since lead bytes and second bytes are all 0x40 or above.
  return (c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x1A) ? 1 : 0;
}

std::string_view TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t n = BlankLengthAt(s, i);
    if (n == 0) break;
    i += n;
  }
  return s.substr(i);
}

// Blanks are single bytes below 0x40, never the second byte of a two-byte character.
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && BlankLengthAt(s, s.size() - 1) == 1) s.remove_suffix(1);
  return s;
}

// Position of the last "]" that is a character of its own, or npos.
std::size_t LastCloseBracket(std::string_view line) {
  std::size_t found = std::string_view::npos;
  // The last match wins: in "[a]b]" found ends at 4, so the section name becomes "a]b".
  for (std::size_t i = 0; i < line.size(); i += CharLength(line, i)) {
    if (line[i] == ']') found = i;
  }
  return found;
}

// A found key's value, still a view into the searched text, with its 1-based line number.
struct Hit {
  std::string_view value;
  int line = 0;
};

// Only the first section of a name is searched, as the system's reader does.
std::optional<Hit> Find(std::string_view text, std::string_view section, std::string_view key) {
  // inSection holds only inside the first section whose name matches, and sectionSeen keeps a
  // later section of the same name from being entered. Keys above any section never match, since
  // inSection starts false.
  bool inSection = false;
  bool sectionSeen = false;
  for (const IniEntry& entry : IniEntries(text)) {
    if (entry.section) {
      if (inSection) return std::nullopt;  // the first section of that name ended
      inSection = !sectionSeen && SameIniName(entry.name, section);
      sectionSeen = sectionSeen || inSection;
    } else if (inSection && SameIniName(entry.name, key)) {
      return Hit{entry.value, entry.line};
    }
  }
  return std::nullopt;
}

// 0x7F and every byte from 0xFD up end no two-byte character.
bool IsSecondByte(unsigned char t) { return (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC); }

std::u16string Utf16Units(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  // An odd trailing byte is dropped, since each unit needs two bytes. Read little-endian, the
  // bytes 0x41 0x00 give a=0x41 and b=0x00, which is unit 0x0041.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    units += static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  }
  return units;
}

// UTF-8 as UTF-16; a byte that starts no valid sequence becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view s) {
  std::u16string units;
  units.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // n is the sequence length read from the first byte. The bytes 0x80-0xC1 and 0xF5-0xFF start
    // no sequence, so n is 0 and ok fails.
    std::size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3
                  : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = n > 0 && i + n <= s.size();
    for (std::size_t k = 1; ok && k < n; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      ok = (t & 0xC0) == 0x80;
      cp = cp << 6 | (t & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are no characters.
    ok = ok && !(n == 3 && cp < 0x800) && !(n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) &&
         !(cp >= 0xD800 && cp <= 0xDFFF);
    // Only one byte is consumed on failure, so each following byte is tried again as a start. A
    // cut sequence E3 81 at the end yields two U+FFFD.
    if (!ok) {
      units += u'\xFFFD';
      ++i;
      continue;
    }
    // Above U+FFFF the value is split into a surrogate pair: U+1F600 gives 0xD83D and then 0xDE00.
    if (cp >= 0x10000) {
      units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(cp);
    }
    i += n;
  }
  return units;
}

}  // namespace

bool SameIniName(std::string_view a, std::string_view b) {
  // Names of different byte lengths never match. Only 'a'-'z' are raised to 'A'-'Z', so full-width
  // letters compare exactly.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
    // A second byte is compared exactly: fold only characters of their own.
    if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      ++i;
      if (a[i] != b[i]) return false;
    }
  }
  return true;
}

// Lines end at CR or LF; CR LF counts as one line end.
std::vector<IniEntry> IniEntries(std::string_view text) {
  std::vector<IniEntry> entries;
  int number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    // The number advances for blank lines too, so entries keep their line numbers in the file even
    // though blank lines are dropped.
    ++number;
    const std::size_t lineStart = pos;
    // A lone CR, a lone LF and CR LF each end one line, and a last line without an end still
    // counts.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      pos = end + 2;
    } else {
      pos = end + 1;
    }
    const std::string_view line = TrimRight(TrimLeft(text.substr(lineStart, end - lineStart)));
    if (line.empty()) continue;
    IniEntry entry;
    entry.line = number;
    // A "[" line is a section only when a "]" follows. Text after the last "]" is ignored, so " [
    // s ] ; note" gives "s". Without a "]" the line falls through and becomes a key.
    if (line[0] == '[') {
      const std::size_t close = LastCloseBracket(line);
      if (close != std::string_view::npos && close > 0) {
        entry.section = true;
        entry.name = TrimRight(TrimLeft(line.substr(1, close - 1)));
        entries.push_back(entry);
        continue;
      }
    }
    // The split is at the first "=" only, so "abb = a = b" gives name "abb" and value "a = b". A
    // line without "=" is a key named by the whole line, with an empty value.
    const std::size_t eq = line.find('=');
    entry.name = line;
    if (eq != std::string_view::npos) {
      entry.name = TrimRight(line.substr(0, eq));
      entry.value = TrimLeft(line.substr(eq + 1));
    }
    entries.push_back(entry);
  }
  return entries;
}

IniEncoding DetectIniEncoding(std::string_view b) {
  // Only the first bytes are looked at. Input that is empty, or too short for a mark, reads as
  // Shift-JIS.
  if (b.size() >= 2 && ((b[0] == '\xFF' && b[1] == '\xFE') || (b[0] == '\xFE' && b[1] == '\xFF'))) {
    return IniEncoding::Utf16;
  }
  if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") return IniEncoding::Utf8Bom;
  return IniEncoding::ShiftJis;
}

std::string ProfileText(std::string_view b) {
  switch (DetectIniEncoding(b)) {
    case IniEncoding::Utf16:
      // The mark is skipped, and its first byte sets the order: FE means big-endian.
      return SjisFromUtf16(Utf16Units(b.substr(2), b[0] == '\xFE'));
    case IniEncoding::Utf8Bom:
      return SjisFromUtf16(Utf16FromUtf8(b.substr(3)));
    case IniEncoding::ShiftJis:
      break;
  }
  std::string text;
  text.reserve(b.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (!IsLeadByte(static_cast<unsigned char>(b[i]))) {
      text += b[i];
    } else if (i + 1 < b.size() && IsSecondByte(static_cast<unsigned char>(b[i + 1]))) {
      text += b.substr(i, 2);
      ++i;
    } else {
      text += "\x81\x45";  // ・, the system's stand-in for a character it cannot read
      ++i;
    }
  }
  return text;
}

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
  const std::optional<Hit> hit = Find(text, section, key);
  if (!hit) return std::nullopt;
  std::string_view v = hit->value;
  // The reader hands out C strings: a NUL byte ends the value.
  if (const std::size_t nul = v.find('\0'); nul != std::string_view::npos) v = v.substr(0, nul);
  // Quotes are removed only when there are at least two bytes and both ends agree: "'a" stays, and
  // "''" becomes empty.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v);
}

int FindIniLine(std::string_view text, std::string_view section, std::string_view key) {
  const std::optional<Hit> hit = Find(text, section, key);
  // A real hit is never 0, since IniEntries numbers lines from 1.
  return hit ? hit->line : 0;
}

std::string ReadIniText(std::string_view fileBytes, std::string_view section, std::string_view key) {
  // A missing key reaches FitIniValue as "", just as an empty value does.
  return FitIniValue(FindIniValue(ProfileText(fileBytes), section, key).value_or(""));
}

bool IniHoldsWrittenValue(std::string_view fileBytes, std::string_view section, std::string_view key,
                          std::string_view value) {
  // Builds the one-entry text "[section]\r\nkey=value" and reads it with the same rules, so blanks
  // and quotes the reader strips are stripped on both sides. For example, a value of "  " gives ""
  // from both.
  std::string line = "[";
  line.append(section).append("]\r\n").append(key).append("=").append(value);
  const std::optional<std::string> found = FindIniValue(ProfileText(fileBytes), section, key);
  return found && found == FindIniValue(line, section, key);
}

std::vector<int> InvalidShiftJisLines(std::string_view text) {
  std::vector<int> lines;
  int number = 1;
  bool bad = false;
  // bad marks the current line and is flushed at each line end, and once more after the loop for a
  // last line without an end. A lead byte with an invalid next byte does not consume that byte, so
  // a following CR LF still ends the line.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || (c == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n'))) {
      if (bad) lines.push_back(number);
      bad = false;
      ++number;
      continue;
    }
    if (IsLeadByte(c)) {
      const unsigned char t = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
      if (IsSecondByte(t)) {
        ++i;
      } else {
        bad = true;
      }
    } else if (c == 0x80 || c == 0xA0 || c >= 0xFD) {
      bad = true;
    }
  }
  if (bad) lines.push_back(number);
  return lines;
}

std::vector<int> LeadByteAtLineEndLines(std::string_view text) {
  std::vector<int> lines;
  int number = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || (c == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n'))) {
      ++number;
    } else if (IsLeadByte(c) && i + 1 < text.size()) {
      const unsigned char t = static_cast<unsigned char>(text[i + 1]);
      if (t == '\r' || t == '\n') lines.push_back(number);
      if (IsSecondByte(t)) ++i;
    }
  }
  return lines;
}

}  // namespace ear
