#pragma once
// Names of the cached frame files, derived from the advert's file name.
#include <string>
#include <string_view>

namespace promo {

// A name that stays inside the folder it is joined to: not empty, not "." or "..", no separators.
bool IsPlainFileName(std::string_view name);
// "IAS_1a_animated.png" -> "IAS_1a_animated"
std::string NameWithoutExtension(std::string_view fileName);
// Frame numbers start at 1: "IAS_1a_animated_frame_1.png".
std::string FrameFileName(std::string_view advertFileName, int frameNumber);
// Every frame file of the advert as a glob pattern: "IAS_1a_animated_frame_*". Pattern
// characters of the name itself are escaped, so they match only themselves.
std::string FrameFilePattern(std::string_view advertFileName);
// The name with glob pattern characters made literal ("a*" becomes "a[*]").
std::string EscapeFilePattern(std::string_view name);

}  // namespace promo
