#pragma once
// Names that look like the names the launcher takes: a misspelt INI key or section, a
// package folder under a name Explorer or an author gave it. Names are Shift-JIS.
#include <string_view>
#include <vector>

namespace earcheck {

// The characters of a name as compared for look-alikes: ASCII letters in upper case,
// full-width ASCII letters, digits and "＃" as their plain forms, half-width katakana as
// full-width (with their voiced marks joined).
std::vector<unsigned> NameChars(std::string_view name);

// The same but for one character added, dropped or changed, or written in the other width.
bool LooksLike(std::string_view a, std::string_view b);

// A folder or file name that holds "TMP" in either width and any case: "##TMP## - コピー",
// "##TMP## (2)", "TMP", "＃＃ＴＭＰ＃＃", "##TMP##.zip".
bool NamedLikeThePackage(std::string_view name);

}  // namespace earcheck
