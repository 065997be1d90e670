#pragma once
// Draws one frame onto the animation canvas: reconstructs its rows and blends them in.
// The canvas holds whole-image rows, each filter type 0 followed by unfiltered pixels, in
// RGBA for grey, RGB and palette images (see CanvasColorType).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/promo/ApngChunkParser.h"
#include "game/promo/FrameData.h"
#include "game/promo/ImageMetaData.h"

namespace promo {

class FrameCompositor {
public:
    // All three must outlive the compositor; the frame's rows are reconstructed in place.
    FrameCompositor(const ImageMetaData& meta, FrameData& frame, std::vector<uint8_t>& canvas);

    // Composes rows up to one whose image row index is a multiple of 100, or up to a quarter
    // million pixels (Paused), or all.
    StepResult Step();
    StepResult RunToEnd();
    const std::string& error() const { return error_; }

private:
    void BlendRow(const uint8_t* source, uint8_t* target);
    void ExpandRow(const uint8_t* source);
    void BlendOverRgba(const uint8_t* source, uint8_t* target) const;
    void BlendOverGreyAlpha(const uint8_t* source, uint8_t* target) const;

    const ImageMetaData& meta_;
    FrameData& frame_;
    std::vector<uint8_t>& canvas_;
    int bytesPerPixel_;
    size_t frameStride_;
    size_t canvasStride_;
    int rowsPresent_;
    int row_ = 0;
    size_t pixelsSincePause_ = 0;
    std::vector<uint8_t> zeroRow_;
    std::vector<uint8_t> expanded_;  // the current row as RGBA, for grey, RGB and palette
    std::string error_;
};

}  // namespace promo
