// Reading a folder's contents for the browser's lists.
#pragma once

#include <string>
#include <vector>

namespace qv {

// Sorts names the way a sorted list box orders its entries: by the user's
// locale, letters compared without regard to case.
void SortNames(std::vector<std::wstring>& names);

// The names of the folder's subfolders (without "." and ".."), sorted; empty
// when the folder cannot be read.
std::vector<std::wstring> ListSubfolders(const std::wstring& folder);

// The names of every file in the folder (pattern *.*), sorted; empty when
// the folder cannot be read.
std::vector<std::wstring> ListFiles(const std::wstring& folder);

// Whether `path` names an existing folder.
bool IsFolder(const std::wstring& path);

}  // namespace qv
