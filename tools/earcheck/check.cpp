/*
 * Finds the exam package under a path and has it read and judged, or, when there is none, names
 * the folders and zip files beside it that look like the package. CheckPath settles which folder
 * is the package and builds the launcher's view of it before handing it to ReadPackage and
 * CheckPackage. MisnamedPackages only inspects names, kinds and the head of zip files, and builds
 * its messages from the names as LauncherForm gives them.
 */
#include "tools/earcheck/check.h"

#include "base/error.h"
#include "base/sjis.h"
#include "imaging/file_reader.h"
#include "tools/earcheck/look_alike.h"
#include "tools/earcheck/platform.h"
#include "tools/earcheck/read_package.h"
#include "tools/earcheck/rules.h"

namespace earcheck {

namespace {

// The path with the native separator between it and name.
std::string Join(const std::string& folder, const std::string& name) {
  // Adds a separator only when the folder lacks one: "C:\a" and "b" give "C:\a\b", and so does
  // "C:\a\" with "b".
  return folder + (folder.back() == NativeSeparator() ? "" : std::string(1, NativeSeparator())) + name;
}

bool IsZipName(std::string_view name) {
  if (name.size() < 4) return false;
  std::string ext(name.substr(name.size() - 4));
  // Lowercases ASCII letters only, so ".ZIP" and ".Zip" match, and other bytes stay as they are.
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ext == ".zip";
}

// Whether the zip's first entries name a package: their names stand uncompressed in the
// local headers, and a zip made of a package folder begins with it.
bool ZipHoldsPackage(const std::string& nativeZip) {
  try {
    ear::FileReader reader(nativeZip);
    std::string head(64 * 1024, '\0');
    // A file shorter than 64 KiB leaves a shorter head, sized to the bytes actually read.
    head.resize(reader.ReadAt(0, head.data(), head.size()));
    return head.starts_with("PK") && (head.find("##TMP##/") != std::string::npos ||
                                      head.find("system/system.ini") != std::string::npos ||
                                      head.find("system\\system.ini") != std::string::npos);
  } catch (const ear::Error&) {
    // A zip that cannot be read counts as holding no package.
    return false;
  }
}

}  // namespace

std::vector<std::string> MisnamedPackages(const std::string& nativePath) {
  const std::string full = FullPath(nativePath);
  const std::string take = "ランチャーは実行ファイルの横の「##TMP##」という名前のフォルダーだけを使います。";
  std::vector<std::string> lines;
  for (const std::string& name : NamesIn(full)) {
    const std::string path = Join(full, name);
    const std::string sjis = LauncherForm(name);
    const Kind kind = KindOf(path);
    // A folder holding system\system.ini is reported whatever its name; any other folder is
    // reported only when its name looks like the package's.
    if (kind == Kind::Folder && name != "##TMP##") {
      const bool content = KindOf(Join(Join(path, "system"), "system.ini")) == Kind::File;
      if (!content && !NamedLikeThePackage(sjis)) continue;
      lines.push_back("「" + sjis + "」" + (content ? "はパッケージです（system\\system.ini があります）。" : "はパッケージの名前に似ています。") +
                      take + "名前を「##TMP##」に変えてください。");
    } else if (kind == Kind::File && IsZipName(name) && (NamedLikeThePackage(sjis) || ZipHoldsPackage(path))) {
      lines.push_back("「" + sjis + "」は zip ファイルです。ランチャーも earcheck も zip の中は読みません。" + take +
                      "zip を展開し、中のパッケージを「##TMP##」としてランチャーの横に置いてください。");
    }
  }
  return lines;
}

std::optional<PackageReport> CheckPath(const std::string& nativePath) {
  const std::string full = FullPath(nativePath);
  std::string package;
  // "##TMP##\system" is tried first, so a launcher folder wins over the path being a package
  // itself.
  if (KindOf(Join(Join(full, "##TMP##"), "system")) == Kind::Folder) {
    package = Join(full, "##TMP##");
  } else if (KindOf(Join(full, "system")) == Kind::Folder) {
    package = full;
  } else {
    return std::nullopt;
  }
  // The launcher's view: an executable beside the package folder.
  const std::string launcherPackage = LauncherForm(package);
  // "C:\x\##TMP##" splits into "C:\x\" and "##TMP##", so the executable is taken as
  // "C:\x\ExamAutoRunner.exe"; with no separator, the folder part is empty.
  const std::size_t cut = ear::LastSeparator(launcherPackage);
  const std::string folder = cut == std::string::npos ? std::string() : launcherPackage.substr(0, cut + 1);
  const std::string name = cut == std::string::npos ? launcherPackage : launcherPackage.substr(cut + 1);
  return CheckPackage(ReadPackage(package, folder + "ExamAutoRunner.exe", name));
}

}  // namespace earcheck
