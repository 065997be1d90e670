#include "game/promo/ApngFrameBuilder.h"

#include <algorithm>

namespace promo {

ApngFrameBuilder::ApngFrameBuilder(const ImageMetaData& meta, std::vector<FrameData>& frames)
    : meta_(meta),
      frames_(frames),
      file_(meta),
      canvas_(ScanlineBytes(CanvasColorType(meta.colorType), meta.width, meta.height), 0) {}

void ApngFrameBuilder::BeginFrame(int index) {
    if (current_ >= 0) DisposeFrame(frames_[current_]);
    current_ = index;
    // Kept only when this frame's own disposal will need it.
    if (frames_[index].clearFlag == DisposePrevious) before_ = canvas_;
    compositor_ = std::make_unique<FrameCompositor>(meta_, frames_[index], canvas_);
}

// The canvas that frame drew onto becomes the next frame's starting point, as APNG defines:
// background clears the frame's region to transparent black, previous puts back what the
// region held before the frame was drawn.
void ApngFrameBuilder::DisposeFrame(const FrameData& frame) {
    if (frame.clearFlag == DisposeBackground) {
        ClearRegion(canvas_, frame);
    } else if (frame.clearFlag == DisposePrevious) {
        canvas_.swap(before_);
    }
}

void ApngFrameBuilder::ClearRegion(std::vector<uint8_t>& canvas, const FrameData& frame) const {
    const size_t bpp = static_cast<size_t>(BytesPerPixel(CanvasColorType(meta_.colorType)));
    const size_t stride = 1 + static_cast<size_t>(meta_.width) * bpp;
    for (int row = frame.y; row < frame.y + frame.height; ++row) {
        auto start = canvas.begin() + static_cast<ptrdiff_t>(row * stride + 1 + frame.x * bpp);
        std::fill_n(start, frame.width * bpp, 0);
    }
}

StepResult ApngFrameBuilder::ComposeStep() {
    StepResult result = compositor_->Step();
    if (result == StepResult::Failed) error_ = compositor_->error();
    if (result != StepResult::Paused) {
        compositor_.reset();
        std::vector<uint8_t>().swap(frames_[current_].decompressedImageData);
    }
    return result;
}

StepResult ApngFrameBuilder::ComposeToEnd() {
    StepResult result = StepResult::Paused;
    while (result == StepResult::Paused) result = ComposeStep();
    return result;
}

}  // namespace promo
