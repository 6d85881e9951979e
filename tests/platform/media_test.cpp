// Sound sources, particle systems and the video player keep their state and time headless.
#include <gtest/gtest.h>

#include "platform/media.h"
#include "platform/timeline.h"
#include "support/engine_fixture.h"

namespace {

using enginetest::Harness;

// Steps small scenes a counted number of frames, sixty to the second, and checks what the players
// report afterwards. The AudioSource tests share this fixture, which holds two clips and a scene
// with one source; the others build their own scene through the harness. Clip and flags are set
// before play is called, and the frames stepped after that move the playing time. Counts that test
// an ending go one frame past it, so rounding on the boundary frame cannot decide the result.
struct Speakers {
    eng::AudioClip croak{"croak", 0.5f, 22050, {}};
    eng::AudioClip theme{"theme", 2.0f, 22050, {}};
    eng::AudioSource* src = nullptr;
    // The harness comes last because its constructor runs the callback that assigns src; a src
    // declared after it would be reset to null by its own initialiser. It is also destroyed first,
    // while the clips still exist.
    Harness h;
    Speakers() : h([&](eng::Scene& s) { src = &s.create("Frog").add<eng::AudioSource>(); }) {}
};

TEST(AudioSource, PlaysForTheClipLengthThenStops) {
    Speakers sp;
    sp.src->clip = &sp.croak;
    sp.src->play();
    EXPECT_TRUE(sp.src->isPlaying());
    // The 0.5 s clip lasts 30 frames: it still sounds after 29 and has ended after 31, whichever
    // way frame 30 rounds.
    sp.h.frames(29);
    EXPECT_TRUE(sp.src->isPlaying());
    sp.h.frames(2);
    EXPECT_FALSE(sp.src->isPlaying());
    EXPECT_EQ(sp.src->playCount(), 1u);
}

TEST(AudioSource, LoopsUntilStopped) {
    Speakers sp;
    sp.src->clip = &sp.theme;
    sp.src->loop = true;
    sp.src->play();
    sp.h.frames(300);  // 5 s of a 2 s clip
    EXPECT_TRUE(sp.src->isPlaying());
    // Two full passes of 2 s are gone from the 5 s, which leaves 1 s into the third.
    EXPECT_NEAR(sp.src->time(), 1.0f, 1e-3f);
    sp.src->stop();
    EXPECT_FALSE(sp.src->isPlaying());
    EXPECT_EQ(sp.src->time(), 0.0f);
}

TEST(AudioSource, PlayWithoutAClipDoesNothing) {
    Speakers sp;
    sp.src->play();
    EXPECT_FALSE(sp.src->isPlaying());
    sp.src->playOneShot(nullptr);
    EXPECT_EQ(sp.src->playCount(), 0u);
}

TEST(AudioSource, OneShotsSoundSideBySideAndEndWithTheirClip) {
    Speakers sp;
    sp.src->playOneShot(&sp.croak);
    sp.src->playOneShot(&sp.theme, 0.5f);
    EXPECT_EQ(sp.src->lastOneShot(), &sp.theme);
    EXPECT_FALSE(sp.src->isPlaying()) << "a one-shot is not the source's own clip";
    auto sounding = [&] {
        int n = 0;
        for (const auto& v : sp.src->voices()) n += v.clip != nullptr;
        return n;
    };
    EXPECT_EQ(sounding(), 2);
    // The croak lasts 30 frames and the theme 120, so 31 frames end the first and 121 in total end
    // both.
    sp.h.frames(31);
    EXPECT_EQ(sounding(), 1);
    sp.h.frames(90);
    EXPECT_EQ(sounding(), 0);
    // More one-shots than voices: the oldest gives way, none is lost silently from the count.
    for (int i = 0; i < 6; ++i) sp.src->playOneShot(&sp.croak);
    EXPECT_EQ(sounding(), static_cast<int>(eng::AudioSource::kMaxVoices));
    // Two shots from the start and six from the loop; a shot that pushes out an older voice still
    // counts.
    EXPECT_EQ(sp.src->playCount(), 8u);
}

TEST(AudioSource, ADisabledSourceStaysSilent) {
    Speakers sp;
    sp.src->clip = &sp.theme;
    sp.src->enabled = false;  // sound effects switched off in the settings
    sp.src->play();
    sp.src->playOneShot(&sp.croak);
    EXPECT_FALSE(sp.src->isPlaying());
    for (const auto& v : sp.src->voices()) EXPECT_EQ(v.clip, nullptr);
    sp.src->enabled = true;
    sp.src->play();
    EXPECT_TRUE(sp.src->isPlaying());
    sp.src->enabled = false;  // switched off while it plays
    // The flag is a plain field, so the source is given one frame in which to notice the change.
    sp.h.frames(1);
    EXPECT_FALSE(sp.src->isPlaying());
}

TEST(PlayOnAwake, SourcesParticlesAndTimelinesStartWhenTheirObjectBecomesActive) {
    eng::AudioClip music{"music", 10.0f, 22050, {}};
    eng::AudioSource* src = nullptr;
    eng::ParticleSystem* ps = nullptr;
    eng::Timeline* tl = nullptr;
    eng::Timeline* later = nullptr;
    eng::AudioSource* quiet = nullptr;
    Harness h([&](eng::Scene& s) {
        auto& o = s.create("Intro");
        src = &o.add<eng::AudioSource>();
        src->clip = &music;
        src->playOnAwake = true;
        ps = &o.add<eng::ParticleSystem>();
        ps->playOnAwake = true;
        tl = &o.add<eng::Timeline>();
        tl->playOnAwake = true;
        quiet = &o.add<eng::AudioSource>();
        quiet->clip = &music;
        auto& hidden = s.create("Hidden");
        later = &hidden.add<eng::Timeline>();
        later->playOnAwake = true;
        hidden.setActive(false);
    });
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(tl->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_FALSE(later->isPlaying());
    // No frame is stepped between this and the check: activation itself must start the timeline.
    h.scene().find("Hidden")->setActive(true);
    EXPECT_TRUE(later->isPlaying());
}

TEST(ParticleSystem, EmitsAtItsRateFromAFixedPoolAndLetsParticlesFinish) {
    eng::ParticleSystem* ps = nullptr;
    Harness h([&](eng::Scene& s) { ps = &s.create("Splash").add<eng::ParticleSystem>(); });
    ps->rateOverTime = 20.0f;
    ps->lifetime = 0.5f;
    ps->play();
    h.frames(15);  // 0.25 s: five particles, none old enough to die
    EXPECT_EQ(ps->particleCount(), 5);
    h.frames(45);  // 1 s: the last 0.5 s worth are alive
    // At 20 a second, living 0.5 s, 10 are alive; a birth or death on the boundary frame may shift
    // that by one.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    ps->stop();
    h.frames(31);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->emit(1000);
    EXPECT_EQ(ps->particleCount(), static_cast<int>(eng::ParticleSystem::kMaxParticles));
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(VideoPlayer, LoopsOrStopsAtTheEndAndADisabledPlayerDoesNotStart) {
    eng::VideoClip clip{"tutorial", 1.0f};
    eng::VideoPlayer* vp = nullptr;
    Harness h([&](eng::Scene& s) { vp = &s.create("Popup").add<eng::VideoPlayer>(); });
    vp->clip = &clip;
    vp->play();
    h.frames(90);
    EXPECT_TRUE(vp->isPlaying());
    EXPECT_NEAR(vp->time(), 0.5, 1e-4);
    vp->isLooping = false;
    // Playback stands at 0.5 s, so 31 more frames carry it just past the 1 s end.
    h.frames(31);
    EXPECT_FALSE(vp->isPlaying());
    vp->stop();
    EXPECT_EQ(vp->time(), 0.0);
    vp->enabled = false;
    vp->play();
    EXPECT_FALSE(vp->isPlaying());
}

}  // namespace
