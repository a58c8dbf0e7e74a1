// Texts that the program shows from more than one of its subsystems, written once.
#pragma once

namespace kavrel::core {

inline constexpr const char* kUnableToReadText = "Unable to read file. Check path.";
inline constexpr const char* kFileReadErrorCaption = "File Read Error";
inline constexpr const char* kSelectionErrorCaption = "Selection Error";
// Data that do not fit in memory, as the front ends without windows tell it.
inline constexpr const char* kNotEnoughMemoryText = "not enough memory";

}  // namespace kavrel::core
