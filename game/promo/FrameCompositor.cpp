/*
 * Reconstructs the filtered rows of one frame and blends each into the shared canvas at the
 * frame's offset. Step goes row by row and keeps its place in row_, so a caller can spread the
 * work over many calls or drain it with RunToEnd. Grey, RGB and palette rows are widened to RGBA
 * first, so blending meets only pixels that end in an alpha byte. The frame rectangle indexes the
 * canvas directly and must already lie inside the image.
 */
#include "game/promo/FrameCompositor.h"

#include <algorithm>
#include <cstring>

#include "game/promo/ScanlineFilter.h"

namespace promo {
namespace {

constexpr int kRowsPerPause = 100;
// Wide frames also pause within those rows, so no step blends more than this many pixels.
constexpr size_t kPixelsPerPause = size_t{1} << 18;

// Porter-Duff "source over" on 8-bit straight alpha, as APNG's blend_op 1 defines it.
// `channels` colour bytes followed by one alpha byte.
inline void ComposeOver(const uint8_t* source, uint8_t* target, int channels) {
    int sourceAlpha = source[channels];
    if (sourceAlpha == 255) {
        std::memcpy(target, source, static_cast<size_t>(channels) + 1);
        return;
    }
    if (sourceAlpha == 0) return;
    int targetAlpha = target[channels];
    if (targetAlpha == 0) {
        std::memcpy(target, source, static_cast<size_t>(channels) + 1);
        return;
    }
    // Both weights are scaled by 255, and total is above zero because a zero source alpha has
    // already returned. Source alpha 128 over target alpha 255 gives weights 32640 and 32385,
    // total 65025; colour 200 over 100 becomes 150 and the alpha 255.
    int sourceWeight = sourceAlpha * 255;
    int targetWeight = (255 - sourceAlpha) * targetAlpha;
    int total = sourceWeight + targetWeight;
    for (int c = 0; c < channels; ++c)
        target[c] =
            static_cast<uint8_t>((source[c] * sourceWeight + target[c] * targetWeight) / total);
    target[channels] = static_cast<uint8_t>(total / 255);
}

}  // namespace

// Strides include the filter byte: an RGB frame 10 pixels wide has 31-byte rows, and its RGBA
// canvas 41-byte rows. rowsPresent_ counts only whole rows in the data, so a short frame draws
// fewer rows instead of reading past the end.
FrameCompositor::FrameCompositor(const ImageMetaData& meta, FrameData& frame,
                                 std::vector<uint8_t>& canvas)
    : meta_(meta),
      frame_(frame),
      canvas_(canvas),
      bytesPerPixel_(BytesPerPixel(meta.colorType)),
      frameStride_(1 + static_cast<size_t>(frame.width) * BytesPerPixel(meta.colorType)),
      canvasStride_(1 + static_cast<size_t>(meta.width) *
                            BytesPerPixel(CanvasColorType(meta.colorType))),
      rowsPresent_(static_cast<int>(
          std::min<size_t>(frame.height, frame.decompressedImageData.size() / frameStride_))),
      zeroRow_(frameStride_ - 1, 0) {}

StepResult FrameCompositor::RunToEnd() {
    StepResult result = StepResult::Paused;
    while (result == StepResult::Paused) result = Step();
    return result;
}

StepResult FrameCompositor::Step() {
    // A failure sticks: later calls return Failed again without touching the canvas.
    if (!error_.empty()) return StepResult::Failed;
    const size_t pixelBytes = frameStride_ - 1;
    while (row_ < rowsPresent_) {
        uint8_t* line = frame_.decompressedImageData.data() + row_ * frameStride_;
        // Filters refer to the reconstructed row above, so rows must run top to bottom. The + 1
        // skips that row's filter byte; the first row uses zeros.
        const uint8_t* prior = row_ == 0 ? zeroRow_.data() : line - frameStride_ + 1;
        if (!ReconstructRow(line[0], {line + 1, pixelBytes}, {prior, pixelBytes}, bytesPerPixel_)) {
            error_ = "Invalid PNG! Unknown filter type " + std::to_string(line[0]) + " in row " +
                     std::to_string(frame_.y + row_) + ".";
            return StepResult::Failed;
        }
        int imageRow = frame_.y + row_;
        const size_t canvasBpp =
            static_cast<size_t>(BytesPerPixel(CanvasColorType(meta_.colorType)));
        uint8_t* target = canvas_.data() + imageRow * canvasStride_ + 1 +
                          static_cast<size_t>(frame_.x) * canvasBpp;
        BlendRow(line + 1, target);
        ++row_;
        pixelsSincePause_ += static_cast<size_t>(frame_.width);
        // The count uses image rows, so a frame at y 50 pauses after its 51st row, image row 100.
        // A frame 8192 wide reaches the pixel limit after 32 rows. No pause is reported after the
        // last row, which returns Finished.
        bool pause = imageRow % kRowsPerPause == 0 || pixelsSincePause_ >= kPixelsPerPause;
        if (pause && row_ < rowsPresent_) {
            pixelsSincePause_ = 0;
            return StepResult::Paused;
        }
    }
    return StepResult::Finished;
}

void FrameCompositor::BlendRow(const uint8_t* source, uint8_t* target) {
    if (CanvasColorType(meta_.colorType) != meta_.colorType) {
        ExpandRow(source);
        source = expanded_.data();
    }
    if (frame_.blendOperation != BlendOver) {
        std::memcpy(
            target, source,
            static_cast<size_t>(frame_.width) * BytesPerPixel(CanvasColorType(meta_.colorType)));
        return;
    }
    if (meta_.colorType == 4)
        BlendOverGreyAlpha(source, target);
    else
        BlendOverRgba(source, target);
}

// A grey, RGB or palette row as RGBA, with the alpha tRNS gives each pixel.
void FrameCompositor::ExpandRow(const uint8_t* source) {
    const std::vector<int>& keys = meta_.chromaKeyValues;
    const std::vector<uint8_t>& palette = meta_.colorPaletteBytes;
    expanded_.resize(static_cast<size_t>(frame_.width) * 4);
    for (int i = 0; i < frame_.width; ++i) {
        uint8_t* out = &expanded_[static_cast<size_t>(i) * 4];
        switch (meta_.colorType) {
            case 0: {
                uint8_t grey = source[i];
                out[0] = out[1] = out[2] = grey;
                out[3] = keys.size() == 1 && grey == keys[0] ? 0 : 255;
                break;
            }
            case 2: {
                const uint8_t* p = source + 3 * i;
                out[0] = p[0], out[1] = p[1], out[2] = p[2];
                bool key =
                    keys.size() == 3 && p[0] == keys[0] && p[1] == keys[1] && p[2] == keys[2];
                out[3] = key ? 0 : 255;
                break;
            }
            default: {  // palette; an index past the palette shows black, as libpng does
                // A 6-byte palette knows indexes 0 and 1, as 1 * 3 + 2 is below 6. The keys hold
                // one alpha per palette entry here, and entries beyond them are opaque.
                size_t index = source[i];
                bool known = index * 3 + 2 < palette.size();
                out[0] = known ? palette[index * 3] : 0;
                out[1] = known ? palette[index * 3 + 1] : 0;
                out[2] = known ? palette[index * 3 + 2] : 0;
                out[3] = index < keys.size() ? static_cast<uint8_t>(keys[index]) : 255;
                break;
            }
        }
    }
}

void FrameCompositor::BlendOverRgba(const uint8_t* source, uint8_t* target) const {
    for (int i = 0; i < frame_.width; ++i) ComposeOver(source + 4 * i, target + 4 * i, 3);
}

void FrameCompositor::BlendOverGreyAlpha(const uint8_t* source, uint8_t* target) const {
    for (int i = 0; i < frame_.width; ++i) ComposeOver(source + 2 * i, target + 2 * i, 1);
}

}  // namespace promo
