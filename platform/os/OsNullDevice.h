// The system's null device: a file every program may open for writing, which
// takes every byte and keeps none. A run that must write nothing hands its
// writers this name, so they do the work of a run without creating, emptying
// or replacing a file.
#pragma once

namespace os {

#ifdef _WIN32
inline constexpr char kNullDevice[] = "NUL";
#else
inline constexpr char kNullDevice[] = "/dev/null";
#endif

}  // namespace os
