#pragma once
#include <string>

namespace promo {

// `citydrive --apng-frames IN.png OUTDIR`: converts one animated PNG into
// OUTDIR/<name>_frame_<N>.png, prints "apng-frames: <count> frames" and returns 0, or logs the
// error and returns 1.
int RunApngFramesCommand(const std::string& in, const std::string& outDir);

}  // namespace promo
