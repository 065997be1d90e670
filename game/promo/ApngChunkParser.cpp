/*
 * Walks the chunks of a PNG in file order, gathering the image facts from IHDR, PLTE and tRNS and
 * one FrameData for each accepted fcTL. Consecutive IDAT or fdAT chunks are joined in runData_;
 * the first chunk of another type closes the run, which is then inflated into the newest frame or
 * set aside for InflateFrames. Step must be repeated until it stops returning Paused, and with
 * deferral on, InflateFrames comes after that. The first error is kept in error_ and makes later
 * calls to Step and InflateFrames fail at once.
 */
#include "game/promo/ApngChunkParser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>

#include "game/promo/PngBasicInfo.h"
#include "game/promo/PngBytes.h"
#include "game/promo/PngSignature.h"
#include "game/promo/ZlibStreams.h"

namespace promo {
namespace {

constexpr size_t kChunkOverhead = 12;  // length, type, CRC
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;
constexpr size_t kHeaderLength = 13;
constexpr size_t kFrameControlLength = 26;
// The zlib header and the Adler-32 trailer are cut off a frame's stream, so that
// DecompressDatastream is handed the deflate data alone.
constexpr size_t kZlibHeaderLength = 2;
constexpr size_t kAdlerLength = 4;
constexpr size_t kSequenceNumberLength = 4;

bool IsSupportedColorType(uint8_t colorType) {
    return colorType == 0 || colorType == 2 || colorType == 3 || colorType == 4 || colorType == 6;
}

}  // namespace

ApngChunkParser::ApngChunkParser(std::span<const uint8_t> fileBytes, ApngLimits limits)
    : bytes_(fileBytes), limits_(limits) {}

// Does the same as SetError for the functions that answer with a StepResult; the bool helpers use
// SetError and Step turns their false into Failed.
StepResult ApngChunkParser::Fail(std::string message) {
    SetError(std::move(message));
    return StepResult::Failed;
}

bool ApngChunkParser::SetError(std::string message) {
    error_ = std::move(message);
    return false;
}

// What reached IEND must make frame files a viewer can show.
StepResult ApngChunkParser::Finish() {
    if (frameData_.empty())
        return Fail("Invalid PNG! The animation has no frame: no fcTL before IEND.");
    // Checked only here because a palette may arrive at any point after the header.
    if (imageMetaData_.colorType == 3 && imageMetaData_.colorPaletteBytes.empty())
        return Fail("Invalid PNG! A palette image without a PLTE chunk.");
    return StepResult::Finished;
}

// The loop ends because the call after a pause consumes the fcTL it paused at, so position_ moves
// on.
StepResult ApngChunkParser::RunToEnd() {
    StepResult result = StepResult::Paused;
    while (result == StepResult::Paused) result = Step();
    return result;
}

StepResult ApngChunkParser::Step() {
    if (!error_.empty()) return StepResult::Failed;
    if (!started_) {
        started_ = true;
        imageMetaData_ = {};
        frameData_.clear();
        if (!HasPngSignature(bytes_))
            return Fail("Invalid PNG! The loaded image was not a valid PNG/APNG format.");
        position_ = kPngSignature.size();
    }
    while (true) {
        if (position_ >= bytes_.size())
            return Fail("Invalid PNG! The file ends before its IEND chunk (truncated?)");
        // Remembered so that a pause can step back and leave the fcTL unread for the next call.
        size_t chunkStart = position_;
        std::span<const uint8_t> data;
        std::string type;
        if (!ReadChunk(data, type)) return StepResult::Failed;
        // The run must be closed before the new chunk is handled: an fcTL would append a frame,
        // and CloseRun would then store the data in that new frame instead of the one it belongs
        // to.
        if ((run_ == Run::Idat && type != "IDAT") || (run_ == Run::Fdat && type != "fdAT")) {
            if (!CloseRun()) return StepResult::Failed;
        }
        // The first sight of an fcTL rewinds and pauses; the next Step reads the same chunk again,
        // finds the flag set and handles it. By then the run is already closed, so the second
        // reading does not close it twice.
        if (type == "fcTL" && !pausedAtFrameControl_) {
            pausedAtFrameControl_ = true;
            position_ = chunkStart;
            return StepResult::Paused;
        }
        // Cleared once the chunk is passed, so that the following fcTL pauses again.
        pausedAtFrameControl_ = false;
        if (type == "IEND") return Finish();
        if (!HandleChunk(type, data)) return StepResult::Failed;
    }
}

// Reads a 4-byte length, a 4-byte type, the data and a 4-byte CRC, which is stepped over. With
// position_ 8 and length 13, data covers bytes 16 to 28 and position_ becomes 33. The data is a
// view into bytes_, not a copy. The caller must ensure position_ is below the file size, or the
// subtraction would wrap.
bool ApngChunkParser::ReadChunk(std::span<const uint8_t>& data, std::string& type) {
    size_t remaining = bytes_.size() - position_;
    if (remaining < kChunkOverhead)
        return SetError("Invalid PNG! The file ends inside a chunk (truncated?)");
    uint32_t length = ReadUint32BE(bytes_.data() + position_);
    type.assign(reinterpret_cast<const char*>(bytes_.data() + position_ + 4), 4);
    if (length > kMaxChunkLength)
        return SetError("Invalid PNG! Chunk " + type + " declares a length above 2^31-1.");
    // The overhead is subtracted on this side, which cannot wrap after the check above, instead of
    // being added to a length taken from the file.
    if (length > remaining - kChunkOverhead)
        return SetError("Invalid PNG! Chunk " + type + " runs past the end of the file.");
    data = bytes_.subspan(position_ + 8, length);
    position_ += kChunkOverhead + length;
    // The other handlers use the size and colour type without asking whether they were set, so
    // IHDR has to come first.
    if (!seenHeader_ && type != "IHDR")
        return SetError("Invalid PNG! The first chunk is " + type + ", not IHDR.");
    return true;
}

bool ApngChunkParser::HandleChunk(const std::string& type, std::span<const uint8_t> data) {
    if (type == "IHDR") return HandleHeader(data);
    if (type == "PLTE") return HandlePalette(data);
    if (type == "tRNS") return HandleTransparency(data);
    // Only the presence of acTL matters here: it lets HandleImageData accept image data ahead of
    // the first fcTL. The chunk then falls through to the final return, as unknown types do.
    if (type == "acTL") seenAnimationControl_ = true;
    if (type == "fcTL") return HandleFrameControl(data);
    if (type == "IDAT") return HandleImageData(data);
    if (type == "fdAT") return HandleFrameImageData(data);
    return true;
}

bool ApngChunkParser::HandleHeader(std::span<const uint8_t> data) {
    if (seenHeader_) return SetError("Invalid PNG! More than one IHDR chunk.");
    if (data.size() < kHeaderLength) return SetError("Invalid PNG! IHDR is shorter than 13 bytes.");
    seenHeader_ = true;
    uint32_t width = ReadUint32BE(data.data());
    uint32_t height = ReadUint32BE(data.data() + 4);
    auto max = static_cast<uint32_t>(limits_.maxDimension);
    // Compared while still unsigned: a width above 2^31-1 would turn negative in the casts to int
    // below.
    if (width == 0 || height == 0 || width > max || height > max)
        return SetError("Invalid PNG! Image size " + std::to_string(width) + "x" +
                        std::to_string(height) + " is outside 1.." + std::to_string(max) + ".");
    ImageMetaData& meta = imageMetaData_;
    meta.width = static_cast<int>(width);
    meta.height = static_cast<int>(height);
    meta.bitDepth = data[8];
    meta.colorType = data[9];
    meta.compressionMethod = data[10];
    meta.filterMethod = data[11];
    meta.interlaceMethod = data[12];
    if (meta.bitDepth != 8)
        return SetError("Invalid PNG! Bit depth " + std::to_string(meta.bitDepth) +
                        " is not supported, only 8.");
    if (!IsSupportedColorType(meta.colorType))
        return SetError("Invalid PNG! Unknown colour type " + std::to_string(meta.colorType) + ".");
    if (meta.interlaceMethod != 0)
        return SetError("Invalid PNG! Interlaced images are not supported.");
    if (meta.compressionMethod != 0 || meta.filterMethod != 0)
        return SetError("Invalid PNG! Unknown compression or filter method.");
    // Comes after the colour type check, so ScanlineBytes is asked only about supported types. The
    // shift in the message turns bytes into MiB, so 67108864 shows as 64.
    if (ScanlineBytes(meta.colorType, meta.width, meta.height) > limits_.maxCanvasBytes)
        return SetError("Invalid PNG! The image needs more than " +
                        std::to_string(limits_.maxCanvasBytes >> 20) + " MiB per frame.");
    return true;
}

bool ApngChunkParser::HandlePalette(std::span<const uint8_t> data) {
    // Colours are RGB triples, so 256 of them take 768 bytes.
    if (data.empty() || data.size() % 3 != 0 || data.size() > 256 * 3)
        return SetError("Invalid PNG! PLTE does not hold 1 to 256 colours.");
    imageMetaData_.colorPaletteBytes.assign(data.begin(), data.end());
    return true;
}

// What tRNS holds depends on the colour type: one alpha byte per palette entry for 3, three 16-bit
// values for 2, one for 0. The bytes 00 FF thus become the key 255. Types 4 and 6 carry their own
// alpha, so they get no keys, though the raw bytes are still stored.
bool ApngChunkParser::HandleTransparency(std::span<const uint8_t> data) {
    ImageMetaData& meta = imageMetaData_;
    std::vector<int> keys;
    if (meta.colorType == 3) {
        keys.assign(data.begin(), data.end());
    } else if (meta.colorType == 2 && data.size() >= 6) {
        for (int i = 0; i < 3; ++i) keys.push_back(ReadUint16BE(data.data() + 2 * i));
    } else if (meta.colorType == 0 && data.size() >= 2) {
        keys.push_back(ReadUint16BE(data.data()));
    } else if (meta.colorType == 0 || meta.colorType == 2) {
        return SetError("Invalid PNG! tRNS is shorter than its colour key.");
    }
    meta.chromaKeyValues = std::move(keys);
    meta.transparencyInfoBytes.assign(data.begin(), data.end());
    return true;
}

// Checks everything before appending, so a refused fcTL leaves no half-filled frame behind. The
// new entry becomes frameData_.back(), which the image data that follows is stored in.
bool ApngChunkParser::HandleFrameControl(std::span<const uint8_t> data) {
    if (data.size() < kFrameControlLength)
        return SetError("Invalid PNG! fcTL is shorter than 26 bytes.");
    if (static_cast<int>(frameData_.size()) >= limits_.maxFrames)
        return SetError("Invalid PNG! More than " + std::to_string(limits_.maxFrames) + " frames.");
    const uint64_t canvasPixels =
        static_cast<uint64_t>(imageMetaData_.width) * static_cast<uint64_t>(imageMetaData_.height);
    // Each frame file holds a whole canvas however small its region is, so canvases are counted.
    // With a 100x100 canvas and a limit of 25000 pixels, the third frame would make 30000 and is
    // refused.
    if ((frameData_.size() + 1) * canvasPixels > limits_.maxTotalOutputPixels)
        return SetError("Invalid PNG! Its frame files would hold more than " +
                        std::to_string(limits_.maxTotalOutputPixels >> 20) + " Mi pixels in all.");
    // Held in 64 bits so that the sums below cannot wrap: in 32 bits, x 0xFFFFFFFF plus width 2
    // would be 1 and pass as inside the image.
    uint64_t width = ReadUint32BE(data.data() + 4);
    uint64_t height = ReadUint32BE(data.data() + 8);
    uint64_t x = ReadUint32BE(data.data() + 12);
    uint64_t y = ReadUint32BE(data.data() + 16);
    const ImageMetaData& meta = imageMetaData_;
    if (width == 0 || height == 0 || x + width > static_cast<uint64_t>(meta.width) ||
        y + height > static_cast<uint64_t>(meta.height))
        return SetError("Invalid PNG! Frame " + std::to_string(frameData_.size() + 1) +
                        " lies outside the image.");
    FrameData frame;
    frame.width = static_cast<int>(width);
    frame.height = static_cast<int>(height);
    frame.x = static_cast<int>(x);
    frame.y = static_cast<int>(y);
    frame.frameTime =
        FrameDelaySeconds(ReadUint16BE(data.data() + 20), ReadUint16BE(data.data() + 22));
    frame.clearFlag = data[24];
    frame.blendOperation = data[25];
    frameData_.push_back(std::move(frame));
    return true;
}

bool ApngChunkParser::HandleImageData(std::span<const uint8_t> data) {
    if (frameData_.empty()) {
        // An APNG may carry a still default image ahead of its first fcTL; viewers
        // show it only where animation is unsupported, so it is not a frame.
        if (!seenAnimationControl_)
            return SetError("Invalid PNG! fcTL information missing before image data chunk!");
        // The run is not started, so these bytes are dropped and there is nothing to close later.
        return true;
    }
    // IDAT holds an image of the full size given in IHDR, so the region from the fcTL is replaced
    // by the whole canvas.
    if (run_ == Run::None) {
        FrameData& frame = frameData_.back();
        frame.x = 0;
        frame.y = 0;
        frame.width = imageMetaData_.width;
        frame.height = imageMetaData_.height;
        run_ = Run::Idat;
        runData_.clear();
    }
    // A zlib stream may be split between chunks at any byte, so the pieces are joined before
    // anything is inflated.
    runData_.insert(runData_.end(), data.begin(), data.end());
    return true;
}

bool ApngChunkParser::HandleFrameImageData(std::span<const uint8_t> data) {
    if (frameData_.empty())
        return SetError("Invalid PNG! fcTL information missing before image data chunk!");
    if (data.size() < kSequenceNumberLength)
        return SetError("Invalid PNG! fdAT is shorter than its sequence number.");
    if (run_ == Run::None) {
        run_ = Run::Fdat;
        runData_.clear();
    }
    // Every fdAT chunk starts with its own sequence number, which would corrupt the joined stream
    // if it were left in.
    runData_.insert(runData_.end(), data.begin() + kSequenceNumberLength, data.end());
    return true;
}

// Turns the joined run into the newest frame's data. A run starts only when a frame exists, so
// back() is valid here.
bool ApngChunkParser::CloseRun() {
    run_ = Run::None;
    FrameData& frame = frameData_.back();
    // Also keeps the length below from wrapping: a run of 100 bytes leaves 94 of deflate data, and
    // one of 6 leaves none.
    if (runData_.size() < kZlibHeaderLength + kAdlerLength)
        return SetError("Invalid PNG! Image data of frame " + std::to_string(frameData_.size()) +
                        " is too short for a zlib stream.");
    frame.zlibHeaderData = {runData_[0], runData_[1]};
    size_t rowBytes = ScanlineBytes(imageMetaData_.colorType, frame.width, frame.height);
    std::span<const uint8_t> deflate(runData_.data() + kZlibHeaderLength,
                                     runData_.size() - kZlibHeaderLength - kAdlerLength);
    if (deferInflation_) {
        // Grown to the number of frames so that the index of a stream equals that of its frame;
        // frames that had no image data keep an empty optional.
        deferredStreams_.resize(frameData_.size());
        deferredStreams_.back().emplace(deflate.begin(), deflate.end());
        runData_.clear();
        return true;
    }
    InflateResult inflated = DecompressDatastream(deflate, rowBytes);
    runData_.clear();
    if (!inflated.error.empty())
        return SetError("Invalid PNG! Frame " + std::to_string(frameData_.size()) + ": " +
                        inflated.error + ".");
    return AddFrameBytes(frame, std::move(inflated.bytes));
}

bool ApngChunkParser::AddFrameBytes(FrameData& frame, std::vector<uint8_t> bytes) {
    // If the frame already held data from an earlier run, that data is about to be replaced and
    // must not be counted twice.
    totalFrameBytes_ -= frame.decompressedImageData.size();
    totalFrameBytes_ += bytes.size();
    if (totalFrameBytes_ > limits_.maxTotalFrameBytes)
        return SetError("Invalid PNG! The frames need more than " +
                        std::to_string(limits_.maxTotalFrameBytes >> 20) + " MiB in all.");
    frame.decompressedImageData = std::move(bytes);
    return true;
}

// Frames are inflated a batch at a time, in order, so the budget stops a file as early as
// inflating on the way would, and memory never holds more than one batch beyond it.
StepResult ApngChunkParser::InflateFrames(int threads) {
    if (!error_.empty()) return StepResult::Failed;
    // Zero or a negative count still gives a batch of one, without which the loop would not
    // advance.
    const size_t batch = static_cast<size_t>(std::max(threads, 1));
    for (size_t first = 0; first < deferredStreams_.size(); first += batch) {
        size_t last = std::min(deferredStreams_.size(), first + batch);
        std::vector<InflateResult> inflated(last - first);
        std::vector<std::thread> pool;
        for (size_t i = first; i < last; ++i) {
            // Each job writes only its own slot of inflated and otherwise just reads shared
            // members, so no lock is needed.
            auto inflate = [this, &inflated, first, i] {
                const FrameData& frame = frameData_[i];
                if (!deferredStreams_[i]) return;
                inflated[i - first] = DecompressDatastream(
                    *deferredStreams_[i],
                    ScanlineBytes(imageMetaData_.colorType, frame.width, frame.height));
            };
            // The last job runs on the calling thread, so a batch of four starts three threads.
            if (i + 1 == last)
                inflate();
            else
                pool.emplace_back(inflate);
        }
        // Results may be read only after the join, and destroying a thread that is still joinable
        // would end the program.
        for (std::thread& thread : pool) thread.join();
        for (size_t i = first; i < last; ++i) {
            if (!deferredStreams_[i]) continue;  // a frame without image data
            InflateResult& result = inflated[i - first];
            // Results are examined in frame order, so the error reported is that of the lowest
            // failing frame in the batch, whichever thread finished first.
            if (!result.error.empty())
                return Fail("Invalid PNG! Frame " + std::to_string(i + 1) + ": " + result.error +
                            ".");
            if (!AddFrameBytes(frameData_[i], std::move(result.bytes))) return StepResult::Failed;
            deferredStreams_[i].reset();
        }
    }
    // With the list empty, a second call finds nothing to do and returns Finished.
    deferredStreams_.clear();
    return StepResult::Finished;
}

}  // namespace promo
