// The system and processor pairs velkin is built for, in the order the distribution lists them.
#pragma once

#include <array>
#include <string_view>

namespace velkin::install {

struct platform {
  std::string_view os;    // as in the archive names: darwin, linux, windows
  std::string_view arch;  // amd64 or arm64
};

inline constexpr std::array<platform, 5> platforms = {{
    {"darwin", "arm64"},
    {"darwin", "amd64"},
    {"linux", "amd64"},
    {"linux", "arm64"},
    {"windows", "amd64"},
}};

}  // namespace velkin::install
