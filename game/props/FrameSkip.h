#pragma once
// The frame counting the texture animators share: with a skip of N > 0 they
// act only on every Nth frame (and then by that frame's time only).
struct FrameSkip {
    // Counts this frame; true when the animator acts on it.
    static bool Acts(int frameSkip, int& frameCounter) {
        ++frameCounter;
        if (frameSkip <= 0) return true;
        if (frameCounter < frameSkip) return false;
        frameCounter = 0;
        return true;
    }
};
