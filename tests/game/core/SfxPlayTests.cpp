// The one-shot player follows the time scale (slow motion sounds slow) and the effects volume.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/Config.h"
#include "game/core/sfxPlay.h"
#include "game/run/RunState.h"
#include "tests/support/TestWorld.h"

namespace {
// Starts each test from a reset run state with an audio system in the world, because the cases
// read pitch and volume back from a real source.
class SfxPlayTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RunState::Reset();
        world().AddSystem<engine::AudioSystem>(true);
    }
};
}  // namespace

TEST_F(SfxPlayTest, PitchFollowsTheTimeScaleAndVolumeTheEffectsVolume) {
    auto* sfx = engine::GameObject::Create("Sfx")->AddComponent<sfxPlay>();
    auto clip = engine::AudioClip::GenerateClick();
    struct Case {
        float timeScale, volume;
        bool once;  // a one-off volume of 0.5 for this sound
        float pitch, heard;
    } cases[] = {
        {1.25f, 1.0f, false, 1.25f, 1.0f},
        {0.3f, 0.8f, false, 0.3f, 0.8f},
        {1.0f, 0.8f, true, 1.0f, 0.4f},
        {1.0f, 0.8f, false, 1.0f, 0.8f},  // the one-off is gone again
    };
    // One player serves all four cases in order, so the state a sound leaves behind is still there
    // for the next. The last case depends on this: it repeats the third without the one-off and
    // must hear 0.8 again.
    for (const Case& c : cases) {
        engine::Time::setTimeScale(c.timeScale);
        Config::volume = c.volume;
        if (c.once) {
            // Nothing here clears the flag afterwards, so play() itself has to use it up.
            sfx->volumeChange = true;
            sfx->volumeOnce = 0.5f;
        }
        sfx->play(clip);
        EXPECT_FLOAT_EQ(sfx->audios->pitch(), c.pitch) << c.timeScale;
        // The one-off scales the effects volume and does not replace it: 0.5 * 0.8 gives the 0.4
        // of the third case.
        EXPECT_FLOAT_EQ(sfx->audios->volume(), c.heard) << c.timeScale;
    }
}
