// The sound components and small labels: menu music rotation, the radio, the
// ambient song, the jingle's fade, the volume panel, loading pictures, the rate
// button and the best-score label.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/DiscoverMusic.h"
#include "game/core/HighScoreMenu.h"
#include "game/core/IconsChange.h"
#include "game/core/Keys.h"
#include "game/core/MusicOn.h"
#include "game/core/MusicPlayer.h"
#include "game/core/Options.h"
#include "game/core/RateBTN.h"
#include "game/core/musicManager.h"
#include "game/run/RunState.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// A clip of `seconds` of a quiet tone, named as a track.
engine::AudioClipPtr Tone(const std::string& name, float seconds) {
    // The cast drops a fraction of a sample, so a clip can be shorter than asked by less than one
    // sample.
    std::vector<float> mono(static_cast<std::size_t>(seconds * engine::AudioClip::kFrequency),
                            0.1f);
    return engine::AudioClip::FromMono(name, mono);
}

// Gives each test an audio system and three half-second tracks, ost1 to ost3. They are short so
// that a test can hear several of them end within a few dozen frames.
class SoundTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RunState::Reset();
        world().AddSystem<engine::AudioSystem>(true);
        // The clip registry is reached through static calls and belongs to no world, so it is
        // emptied here and again in TearDown. Otherwise one test's tracks could be found by the
        // next.
        engine::AudioClips::Clear();
        for (int i = 1; i <= 3; ++i) {
            std::string name = "ost" + std::to_string(i);
            engine::AudioClips::Register(name, Tone(name, 0.5f));
        }
    }
    void TearDown() override {
        engine::AudioClips::Clear();
        TestWorld::TearDown();
    }

    static engine::AudioSource* Source(GameObject* go) {
        // With playOnAwake off the source is silent until the component under test starts it, so a
        // playing source proves that component's work.
        return go->AddComponent<engine::AudioSource>(
            [](engine::AudioSource& s) { s.playOnAwake = false; });
    }
};

// Gives an empty string both for a stopped source and for one without a clip, so callers can treat
// the two alike as silence.
std::string Playing(const engine::AudioSource& s) {
    return s.isPlaying() && s.clip() ? s.clip()->name() : "";
}

}  // namespace

TEST_F(SoundTest, MenuTracksRunOneTwoThreeOneAcrossScenesStartingWithOne) {
    std::vector<std::string> heard;
    // Notes a track only when it differs from the last one noted and skips silent frames. A track
    // played twice in a row would therefore show up once.
    auto listen = [&](engine::AudioSource& s) {
        std::string now = Playing(s);
        if (!now.empty() && (heard.empty() || heard.back() != now)) heard.push_back(now);
    };
    // One menu visit hears two tracks end to end; the next visit (a new
    // player, as a new scene makes it) goes on where the run was.
    for (int visit = 0; visit < 2; ++visit) {
        GameObject* go = GameObject::Create("Music");
        auto* source = Source(go);
        go->AddComponent<MusicOn>();
        // The 40 frames have to cover two half-second tracks; with other track lengths or another
        // frame time the expected list no longer fits.
        for (int f = 0; f < 40; ++f) {
            Frame();
            listen(*source);
        }
        // The player is removed at once, so the next visit starts with no old source still
        // sounding and with nothing carried over in the component itself.
        engine::DestroyImmediate(go);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"ost1", "ost2", "ost3", "ost1"}));
    // The count lives in Config and so outlasts the destroyed players. It numbers tracks from 1:
    // after 1, 2 and 3 it wraps, and the fourth track heard leaves it at 1.
    EXPECT_EQ(Config::musicN, 1);
}

TEST_F(SoundTest, MenuMusicFollowsTheLiveMusicVolume) {
    GameObject* go = GameObject::Create("Music");
    auto* source = Source(go);
    go->AddComponent<MusicOn>();
    Config::musicVolume = 0.3f;
    Frame();
    // The volume is changed after the component was added, so a value copied only at creation
    // would fail here; it has to be taken over again as frames run.
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    Config::musicVolume = 0;  // a pause mutes it
    Frame();
    EXPECT_FLOAT_EQ(source->volume(), 0);
}

TEST_F(SoundTest, AMissingTrackIsSaidOnceAndTheMenuStaysSilent) {
    // Empties the registry that SetUp has just filled, which makes the lookup of ost1 fail.
    engine::AudioClips::Clear();
    engine::LogCapture log;
    GameObject* go = GameObject::Create("Music");
    auto* source = Source(go);
    go->AddComponent<MusicOn>();
    RunFrames(10);
    // Ten frames pass but one message is expected, so the failed lookup must not be reported again
    // each frame. The count also stays at 1: a missing track is not skipped in favour of ost2.
    EXPECT_EQ(log.count("MusicOn: no music track \"ost1\"; the menu stays silent"), 1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Config::musicN, 1);
}

namespace {

// Adds a radio with three tracks and one button that has two images, one for use on foot and one
// for the car. Both images share the same on and off sprites, so a test reads the state shown by
// comparing sprite pointers.
class RadioTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        on = engine::Sprite::Create(engine::Texture2D::Create(2, 2));
        off = engine::Sprite::Create(engine::Texture2D::Create(2, 2));
        engine::BuildScope scope;
        GameObject* go = GameObject::Create("Radio");
        source = Source(go);
        GameObject* button = GameObject::Create("RadioButton");
        foot = GameObject::Create("onMus", &button->transform())->AddComponent<engine::ui::Image>();
        car =
            GameObject::Create("onMusCar", &button->transform())->AddComponent<engine::ui::Image>();
        radio = go->AddComponent<musicManager>([&](musicManager& m) {
            // The clips go in as ost1, ost2, ost3, so a clip's index is its digit less one.
            // TrackIndex relies on this order.
            for (int i = 1; i <= 3; ++i)
                m.clips.push_back(engine::AudioClips::Load("ost" + std::to_string(i)));
            m.buttonPlay = button;
            m.img = foot;
            m.img2 = car;
            m.onImg = on;
            m.offImg = off;
        });
    }

    // Turns the last character of the playing track's name into a clip index: "ost3" gives '3' -
    // '1' = 2. Silence gives -1. Only names ending in a single digit from 1 up work.
    int TrackIndex() const {
        std::string now = Playing(*source);
        return now.empty() ? -1 : now.back() - '1';
    }

    engine::SpritePtr on, off;
    engine::AudioSource* source = nullptr;
    engine::ui::Image *foot = nullptr, *car = nullptr;
    musicManager* radio = nullptr;
};

}  // namespace

TEST_F(RadioTest, StartsOnARandomTrackThenPlaysTheNextInOrderWrappingToTheFirst) {
    Frame();  // the radio switches itself on as it starts
    int first = TrackIndex();
    // A silent radio would give -1, and the modulo sums below make sense only for a real index, so
    // the test stops here in that case.
    ASSERT_GE(first, 0);
    EXPECT_EQ(radio->CurrentClip, first);
    EXPECT_EQ(foot->sprite, on);
    std::vector<int> order{first};
    // Four entries are enough to see the wrap, and the limit of 90 frames ends the loop if the
    // radio stalls. A silent frame between two tracks gives -1 and is not recorded.
    for (int f = 0; f < 90 && order.size() < 4; ++f) {
        Frame();
        if (TrackIndex() >= 0 && TrackIndex() != order.back()) order.push_back(TrackIndex());
    }
    // The start is random, so the expected order is worked out from it: a start at 2 must give 2,
    // 0, 1, 2.
    EXPECT_EQ(order, (std::vector<int>{first, (first + 1) % 3, (first + 2) % 3, first}));
}

TEST_F(RadioTest, TheButtonSwitchesOffAndOnAgainWithTheNextTrack) {
    Frame();
    int first = TrackIndex();
    radio->onMus();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(radio->GoPlay);
    EXPECT_EQ(foot->sprite, off);
    // The wait is longer than a half-second track, so a radio that still moved on at the end of a
    // track would be caught playing.
    RunFrames(40);  // a switched-off radio stays off
    EXPECT_FALSE(source->isPlaying());
    radio->onMus();
    // Switching on again moves to the following clip and does not resume the one that was cut off;
    // from index 2 it goes to 0.
    EXPECT_EQ(TrackIndex(), (first + 1) % 3);
    EXPECT_EQ(foot->sprite, on);
}

TEST_F(RadioTest, InTheCarTheButtonShowsTheSameStateAndSwitchesTheCarImage) {
    Frame();
    radio->GoCar();
    // GoCar has to copy the sprite across, since up to now only the on-foot image was in use. It
    // then swaps which of the two objects is active.
    EXPECT_EQ(car->sprite, on) << "the in-car image takes the on-foot one's state";
    EXPECT_TRUE(car->gameObject().activeSelf());
    EXPECT_FALSE(foot->gameObject().activeSelf());
    radio->onMus();  // off, from the car
    EXPECT_EQ(car->sprite, off);
    // The hidden image is allowed to be out of date while the other is in use. ExitCar makes up
    // for it by copying the car image's state back, which is why the on-foot sprite is off two
    // lines further down.
    EXPECT_EQ(foot->sprite, on) << "only the image in use changes";
    radio->ExitCar();
    EXPECT_EQ(foot->sprite, off);
    EXPECT_TRUE(foot->gameObject().activeSelf());
}

TEST_F(SoundTest, TheAmbientSongWaitsARandomPauseBetweenPlays) {
    GameObject* go = GameObject::Create("Song");
    auto* source = Source(go);
    auto* player = go->AddComponent<MusicPlayer>([](MusicPlayer& p) {
        // The song is much shorter than the least pause, so the silence between two plays cannot
        // be mistaken for part of the song.
        p.song = {Tone("song", 0.2f)};
        p.minWait = 1;
        p.maxWait = 2;
    });
    Frame();
    ASSERT_TRUE(source->isPlaying());
    // The pause is read while the first song plays, because the field holds a newly drawn value by
    // the time the song comes round again.
    float pause = player->wait;
    EXPECT_GE(pause, 1);
    EXPECT_LE(pause, 2);
    float elapsed = 0;
    bool ended = false;
    // Runs until the source has stopped once and plays again. The longest right answer is 0.2 + 2
    // = 2.2 s, so the 5 s limit is reached only when the song does not return.
    while (elapsed < 5) {
        Frame();
        elapsed += kFrame;
        if (!source->isPlaying())
            ended = true;
        else if (ended)
            break;
    }
    // A pause of 1.4 s, for example, must bring the song back after about 1.6 s. Starts and stops
    // are seen only at frame ends, hence the two frames of tolerance.
    EXPECT_NEAR(elapsed, 0.2f + pause, 2 * kFrame) << "the song, then the pause, then again";
    EXPECT_NE(player->wait, pause) << "a new pause is drawn";
}

TEST_F(SoundTest, TheJingleFadesOutOverAboutNineSecondsThenStopsReadyForTheNext) {
    GameObject* go = GameObject::Create("Jingle");
    auto* source = Source(go);
    // The clip lasts 20 s, well beyond the fade, so a stop after about nine seconds can come only
    // from the fade and not from the end of the clip.
    source->setClip(Tone("jingle", 20));
    auto* jingle = go->AddComponent<DiscoverMusic>();
    Config::volume = 0.5f;
    Frame();
    jingle->startPlay();
    RunSeconds(4.5f);
    ASSERT_TRUE(source->isPlaying());
    // The fade takes 0.11 off the level each second: after 4.5 s it stands at 1 - 0.495 = 0.505.
    // The source then plays at half of that, about 0.25, because the effects volume is 0.5.
    EXPECT_NEAR(jingle->vol, 1 - 4.5f * 0.11f, 0.01f);
    EXPECT_NEAR(source->volume(), jingle->vol * 0.5f, 0.01f) << "the fade is at the effects volume";
    float played = 4.5f;
    while (source->isPlaying() && played < 15) {
        Frame();
        played += kFrame;
    }
    // Falling from 1 at 0.11 a second takes 1 / 0.11, about 9.09 s. The 15 s limit above only
    // keeps a fade that never ends from hanging the test.
    EXPECT_NEAR(played, 1 / 0.11f, 0.05f);
    // Both levels are back at 1 after the stop; a level left at zero would make the next jingle
    // silent from its start.
    EXPECT_EQ(jingle->vol, 1);
    EXPECT_EQ(source->volume(), 1);
}

TEST_F(SoundTest, VolumeSlidersStartFromTheSavedPairAndEditOnlyIt) {
    // As in a pause: the live pair is muted, the saved pair holds what play resumes with.
    Config::volume = Config::musicVolume = 0;
    // The two saved values differ from each other and from the muted live pair, so a slider wired
    // to the wrong field would show a wrong number.
    Config::saveVolume = 0.8f;
    Config::saveMusic = 0.3f;
    GameObject* go = GameObject::Create("SoundUI");
    auto* effects = GameObject::Create("Effects")->AddComponent<engine::ui::Slider>();
    auto* music = GameObject::Create("Music")->AddComponent<engine::ui::Slider>();
    auto* options = go->AddComponent<Options>([&](Options& o) {
        o.volume = effects;
        o.music = music;
    });
    // No frame has run since the panel was added, so the sliders must be filled while the
    // component is being created.
    EXPECT_FLOAT_EQ(effects->value(), 0.8f);
    EXPECT_FLOAT_EQ(music->value(), 0.3f);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::statsPlayer), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::statsPlayer1), 1);
    // The slider is not connected to the panel in this test, so the change handler is called by
    // hand after each new value.
    effects->setValue(0.25f);
    options->changeVolume();
    music->setValue(0.9f);
    options->changeMusicVolume();
    EXPECT_FLOAT_EQ(Config::saveVolume, 0.25f);
    EXPECT_FLOAT_EQ(Config::saveMusic, 0.9f);
    EXPECT_EQ(Config::volume, 0) << "the live pair waits for play to resume";
    EXPECT_EQ(Config::musicVolume, 0);
}

TEST_F(SoundTest, LoadingScreensShowTheNextPictureEachTimeAndWrap) {
    // Builds a loading panel, lets it choose a picture, destroys it and returns the index shown.
    // The result is -1 if no picture is active and -2 if more than one is, so neither fault can
    // pass for a valid index.
    auto screen = [&](int pictures) {
        GameObject* panel = GameObject::Create("Loading");
        std::vector<engine::Ref<GameObject>> img;
        for (int i = 0; i < pictures; ++i) {
            GameObject* p = GameObject::Create("Picture" + std::to_string(i), &panel->transform());
            // The pictures start hidden, so one that is active afterwards was switched on by the
            // component.
            p->SetActive(false);
            img.emplace_back(p);
        }
        panel->AddComponent<IconsChange>([&](IconsChange& c) { c.img = img; });
        int shown = -1;
        for (int i = 0; i < pictures; ++i)
            if (img[i]->activeSelf()) shown = shown == -1 ? i : -2;
        engine::DestroyImmediate(panel);
        return shown;
    };
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(screen(3));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(screen(3), 1);
    // The stored number is the picture to show next, not the last one shown. The five screens so
    // far showed 0, 1, 2, 0, 1, which leaves 2, and it carries over because each panel is
    // destroyed.
    EXPECT_EQ(Config::loadingIcon, 2);
    // A screen with fewer pictures than the count has reached starts at its first.
    EXPECT_EQ(screen(2), 0);
    // The stored 2 is out of range for two pictures, whose indices are 0 and 1. The screen falls
    // back to 0 and stores 1 for the next.
    EXPECT_EQ(Config::loadingIcon, 1);
}

TEST_F(SoundTest, TheRateButtonOpensOnceAndThenStaysHidden) {
    GameObject* first = GameObject::Create("rate");
    auto* button = first->AddComponent<RateBTN>();
    EXPECT_TRUE(first->activeSelf());
    button->rate();
    EXPECT_TRUE(PlayerPrefs::HasKey(Keys::WriteClick));
    EXPECT_EQ(engine::Application::lastOpenedUrl(), Config::rateLink);
    // A second object stands for a later visit to the menu. It shares nothing with the first but
    // the saved key, which must hide it as soon as the component is added.
    GameObject* next = GameObject::Create("rate");
    next->AddComponent<RateBTN>();
    EXPECT_FALSE(next->activeSelf());
}

TEST_F(SoundTest, TheBestScoreLabelShowsASavedScoreOnly) {
    // Each case stores something different under the same key. Missing, zero, not-a-number and
    // text values must leave the label alone, while a real score is written in its short form, 0.1
    // and not the longer digits of the nearest float.
    struct Case {
        const char* name;
        std::function<void()> store;
        std::string label;
    } cases[] = {
        {"missing", [] {}, "unchanged"},
        {"zero", [] { PlayerPrefs::SetFloat(Keys::highscore, 0); }, "unchanged"},
        {"a score", [] { PlayerPrefs::SetFloat(Keys::highscore, 1234.5f); }, "HIGHSCORE : 1234.5"},
        {"a fraction", [] { PlayerPrefs::SetFloat(Keys::highscore, 0.1f); }, "HIGHSCORE : 0.1"},
        {"not a number",
         [] { PlayerPrefs::SetFloat(Keys::highscore, std::numeric_limits<float>::quiet_NaN()); },
         "unchanged"},
        {"text", [] { PlayerPrefs::SetString(Keys::highscore, "lots"); }, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's value; otherwise the case that stores nothing would see an
        // old score.
        PlayerPrefs::DeleteKey(Keys::highscore);
        c.store();
        auto* text = GameObject::Create("HighScore")->AddComponent<engine::ui::Text>();
        // The marker text is set before the component is added, so finding it afterwards proves
        // that the component wrote nothing.
        text->text = "unchanged";
        text->gameObject().AddComponent<HighScoreMenu>([&](HighScoreMenu& h) { h.text = text; });
        EXPECT_EQ(text->text, c.label);
    }
}
