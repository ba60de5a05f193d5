#pragma once
#include <string>

namespace ear {

// The running module's file name as the system keeps it (UTF-16), however long.
std::wstring ExecutablePathWide();

// The same in the file system's code page (CP932 bytes). A character the page lacks becomes
// the page's default character, never a look-alike that names another folder; the start-up
// check refuses such a place before anything uses this.
std::string ExecutablePath();

}  // namespace ear
