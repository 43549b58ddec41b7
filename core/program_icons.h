// The program's own icons, drawn at build time with the pictures of the bitmap module and
// compiled in: icon 99, the program's icon, which every window of the program carries.
#pragma once

#include <string_view>
#include <vector>

constexpr int kProgramIcon = 99;

// The icon's pictures, one BMP file for each size (smallest first); none for an unknown id.
std::vector<std::string_view> ProgramIconFiles(int id);
