#pragma once
// earcheck's core: what the launcher will do with one exam package, as findings: the
// package read (read_package.h), then judged (rules.h).
// Texts are Shift-JIS bytes like every text of the launcher.
#include <optional>
#include <string>
#include <vector>

#include "tools/earcheck/findings.h"

namespace earcheck {

// PATH is a launcher folder holding "##TMP##" or a package folder itself; nullopt
// when neither holds a "system" folder. Opens files for reading only.
std::optional<PackageReport> CheckPath(const std::string& nativePath);

// For a PATH that is no package: each folder and .zip file in it that looks like the package
// meant, by its content or its name, with what to do, as Shift-JIS lines; empty when none does.
std::vector<std::string> MisnamedPackages(const std::string& nativePath);

}  // namespace earcheck
