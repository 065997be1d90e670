#pragma once
// The recorded frames, newest last, in a ring of fixed capacity: once full the
// oldest frame makes room, so a long drive keeps a bounded history.
#include <cstddef>
#include <vector>

#include "engine/rewind/RewindFrame.h"

namespace engine {

class RewindHistory {
public:
    explicit RewindHistory(std::size_t capacity = 1) { setCapacity(capacity); }

    // Drops everything recorded.
    void setCapacity(std::size_t capacity) {
        ring_.assign(capacity < 1 ? 1 : capacity, RewindFrame{});
        start_ = count_ = 0;
    }
    std::size_t capacity() const { return ring_.size(); }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    void Push(const RewindFrame& frame) {
        if (count_ == ring_.size()) {
            ring_[start_] = frame;
            start_ = (start_ + 1) % ring_.size();
        } else {
            ring_[(start_ + count_) % ring_.size()] = frame;
            ++count_;
        }
    }
    // Only on a non-empty history.
    const RewindFrame& Newest() const { return ring_[(start_ + count_ - 1) % ring_.size()]; }
    const RewindFrame& Oldest() const { return ring_[start_]; }
    void DropNewest() {
        if (count_ > 0) --count_;
    }
    void Clear() { start_ = count_ = 0; }

private:
    std::vector<RewindFrame> ring_;
    std::size_t start_ = 0;
    std::size_t count_ = 0;
};

}  // namespace engine
