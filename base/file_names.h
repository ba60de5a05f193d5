#pragma once
// Names on disk that several programs build the same way: the long-path form of a path, and
// the temporary files a whole-file write makes beside its destination.
#include <optional>
#include <string>
#include <string_view>

namespace ear {

// An absolute path in the long-path form ("\\?\C:\...", "\\?\UNC\server\share\..."), which the
// system takes as it stands: no length limit, trailing dots and spaces of names kept. A path
// already in that form stays; one in the device form ("\\.\") is put in it.
std::wstring LongPathForm(std::wstring_view absolutePath);

// folder + "\" + name, with the separator only when folder lacks one.
std::wstring JoinWide(std::wstring_view folder, std::wstring_view name);

// How many names a writer tries before it gives up.
inline constexpr int kTemporaryFileAttempts = 999;

// The name of a temporary file of process: prefix + the process id in hex + "-" + attempt +
// ".tmp" (attempt counts the names tried in turn, from 1).
std::string TemporaryFileName(std::string_view prefix, unsigned long process, int attempt);

// The process whose temporary file name is, when name is exactly such a name (no other file's
// name is taken for one); none otherwise.
std::optional<unsigned long> TemporaryFileOwner(std::string_view name, std::string_view prefix);

}  // namespace ear
