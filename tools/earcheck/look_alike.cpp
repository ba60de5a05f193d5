/*
 * Normalises Shift-JIS names into comparable character codes and uses them to spot near-misses.
 * NameChars folds case, width and half-width katakana. LooksLike allows at most one character
 * added, dropped or changed, and NamedLikeThePackage searches the folded name for "TMP".
 */
#include "tools/earcheck/look_alike.h"

#include "base/sjis.h"

namespace earcheck {

std::vector<unsigned> NameChars(std::string_view name) {
  // Half-width katakana 0xA6-0xDD as full-width Shift-JIS, in code order.
  static constexpr char kKana[] = "ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
  std::vector<unsigned> out;
  // Steps by CharLength, so a two-byte character is read as one code, its lead byte shifted left 8
  // and its trail byte joined.
  for (std::size_t i = 0; i < name.size(); i += ear::CharLength(name, i)) {
    const unsigned c = static_cast<unsigned char>(name[i]);
    unsigned code = ear::CharLength(name, i) == 2 ? c << 8 | static_cast<unsigned char>(name[i + 1]) : c;
    if (code >= 'a' && code <= 'z') code -= 32;
    if (code >= 0x824F && code <= 0x8258) code = '0' + (code - 0x824F);  // ０-９
    if (code >= 0x8260 && code <= 0x8279) code = 'A' + (code - 0x8260);  // Ａ-Ｚ
    if (code >= 0x8281 && code <= 0x829A) code = 'A' + (code - 0x8281);  // ａ-ｚ
    if (code == 0x8194) code = '#';                                      // ＃
    // A half-width kana picks its two-byte entry from kKana: 0xA8 gives k = (0xA8 - 0xA6) * 2 = 4,
    // the third entry.
    if (code >= 0xA6 && code <= 0xDD) {
      const std::size_t k = (code - 0xA6) * 2;
      code = static_cast<unsigned char>(kKana[k]) << 8 | static_cast<unsigned char>(kKana[k + 1]);
    } else if ((code == 0xDE || code == 0xDF) && !out.empty() && out.back() >= 0x834A && out.back() <= 0x837A) {  // カ to ホ
      out.back() += code == 0xDE ? 1 : 2;  // voiced and semi-voiced marks join the kana before them
      continue;
    }
    out.push_back(code);
  }
  return out;
}

bool LooksLike(std::string_view a, std::string_view b) {
  const std::vector<unsigned> x = NameChars(a), y = NameChars(b);
  const std::vector<unsigned>& longer = x.size() >= y.size() ? x : y;
  const std::vector<unsigned>& shorter = x.size() >= y.size() ? y : x;
  // A length gap above one is more than one edit.
  if (longer.size() - shorter.size() > 1) return false;
  std::size_t front = 0;
  while (front < shorter.size() && longer[front] == shorter[front]) ++front;
  // front is the common prefix. back, the common suffix, is bounded by what front leaves of the
  // shorter name, so the two never overlap. The names look alike when at most one character of the
  // longer stays uncovered. "ABCD" against "ABXD": front 2, back 1, and 2 + 1 + 1 >= 4 holds.
  std::size_t back = 0;
  while (back < shorter.size() - front && longer[longer.size() - 1 - back] == shorter[shorter.size() - 1 - back]) ++back;
  return front + back + 1 >= longer.size();
}

bool NamedLikeThePackage(std::string_view name) {
  const std::vector<unsigned> chars = NameChars(name);
  // Writing i + 3 <= size avoids the unsigned underflow of size - 3 for names shorter than three
  // characters.
  for (std::size_t i = 0; i + 3 <= chars.size(); ++i) {
    if (chars[i] == 'T' && chars[i + 1] == 'M' && chars[i + 2] == 'P') return true;
  }
  return false;
}

}  // namespace earcheck
