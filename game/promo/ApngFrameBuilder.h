#pragma once
// Turns parsed frames into the full images a viewer shows, one frame at a time, applying
// each frame's dispose operation before the next is drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/promo/ApngChunkParser.h"
#include "game/promo/FrameCompositor.h"
#include "game/promo/PngFrameFile.h"

namespace promo {

class ApngFrameBuilder {
public:
    // Both must outlive the builder; each frame's data is released once it is composed.
    ApngFrameBuilder(const ImageMetaData& meta, std::vector<FrameData>& frames);

    int frameCount() const { return static_cast<int>(frames_.size()); }
    // Frames go in order from 0.
    void BeginFrame(int index);
    StepResult ComposeStep();
    StepResult ComposeToEnd();
    // The file of the frame just composed.
    std::vector<uint8_t> EncodeFrameFile() const { return file_.Encode(canvas_); }
    // The file of a canvas this builder composed earlier; safe from several threads at once.
    std::vector<uint8_t> EncodeFrameFile(std::span<const uint8_t> canvas) const {
        return file_.Encode(canvas);
    }
    const std::vector<uint8_t>& canvas() const { return canvas_; }
    const std::string& error() const { return error_; }

private:
    void DisposeFrame(const FrameData& frame);
    void ClearRegion(std::vector<uint8_t>& canvas, const FrameData& frame) const;

    const ImageMetaData& meta_;
    std::vector<FrameData>& frames_;
    PngFrameFile file_;
    int current_ = -1;
    // What the canvas was before the current frame was drawn, for dispose "previous".
    std::vector<uint8_t> before_;
    std::vector<uint8_t> canvas_;
    std::unique_ptr<FrameCompositor> compositor_;
    std::string error_;
};

}  // namespace promo
