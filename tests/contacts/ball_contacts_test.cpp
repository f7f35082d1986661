// The ball's contacts on small fixture levels: which collisions reset the jumps, breakable
// blocks at the breaking speed, weapon hits and invincibility, the pickups, chests, springs,
// bouncy ground and extra moves, the effects they leave and the sound of each event.
#include <functional>

#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/text.hpp"
#include "game/level/controlador_juego.hpp"
#include "game/level/movimiento_bola.hpp"
#include "tests/contacts/contact_scenes.hpp"

namespace {

using contacts_test::collide;
using contacts_test::count_named;
using contacts_test::effects_played;
using contacts_test::place;
using contacts_test::plays;
using contacts_test::trigger;
using game::ControladorJuego;
using game::MovimientoBola;
using game::SoundManager;
using scenario::Harness;
using Strings = std::vector<std::string>;

// Everything is placed well away from the ball, so only the contacts a test hands over happen.
eng::Json things() {
    // The five plain objects differ only in name and tag, which shows whether a contact is
    // recognised by one or the other; Wall matches neither list. The rest come from the placing
    // helper under ids that the tests use.
    return eng::Json::array({
        {{"id", "wall"}, {"name", "Wall"}, {"position", {-30, 30}}},
        {{"id", "medio"}, {"name", "Medio"}, {"position", {-30, 30}}},
        {{"id", "named_enemy"}, {"name", "Enemy"}, {"position", {-30, 30}}},
        {{"id", "plat"}, {"name", "Platform"}, {"tag", "Plataformas"}, {"position", {-30, 30}}},
        {{"id", "crate"}, {"name", "Crate"}, {"tag", "BloqueDinamico"}, {"position", {-30, 30}}},
        place("breakable_block", "block", {20, 20}),
        place("spikes", "spikes", {24, 20}),
        place("saw", "saw", {28, 20}),
        place("star", "star", {-20, 20}),
        place("coin", "coin", {-22, 20}),
        place("heart", "heart", {-24, 20}),
        place("key", "key", {-26, 20}),
        place("chest", "chest", {-28, 20}),
        place("spring", "spring", {-20, 24}),
        place("bouncy_ground", "bouncy", {-24, 24}),
        place("extra_moves", "extra", {-28, 24}),
    });
}

// Loads a level with one of each thing and waits until play has begun. Tests then hand contacts to
// the ball directly and read the state straight afterwards, running frames only where removal, the
// speed cap or an effect's lifetime needs them.
class ContactTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The saw is held up where it was placed: it must not fall away meanwhile.
        eng::Json extra = things();
        ASSERT_TRUE(h.load_text("3", contacts_test::level(extra)));
        h.get<eng::RigidBody>("saw").set_type(eng::BodyType::Static);
        // Play is not under way at once after loading; this waits just over 5 s, and the next line
        // makes sure that it has begun.
        h.wait(5.05f);
        ASSERT_TRUE(bola().partidaEnMarcha);
    }
    // Looked up anew on each call, because loading a level again replaces the instance.
    ControladorJuego& juego() { return *ControladorJuego::sharedInstance.get(); }
    MovimientoBola& bola() { return *MovimientoBola::sharedInstance.get(); }
    eng::RigidBody& body() { return h.get<eng::RigidBody>("ball"); }
    // Puts the ball in the state after its third jump: buttons hidden, jumping barred, count at 3.
    // Without this, a contact that resets the jumps would look the same as one that does nothing.
    void lock_jumps() {
        bola().MostrarBotonesSalto(false);
        bola().puedeSaltar = false;
        bola().numeroSaltosRealizado = 3;
    }

    Harness h;
};

// ---- collisions ----------------------------------------------------------------------------

struct CollisionCase {
    const char* other;
    bool resets;
};

// Combines the loaded level with one row of the table, so each row runs against a fresh level.
class CollisionTest : public ContactTest, public ::testing::WithParamInterface<CollisionCase> {};

TEST_P(CollisionTest, EveryCollisionTouchesGroundOnlyListedOnesResetTheJumps) {
    lock_jumps();
    // Cleared first, since the ball may already be touching something; only the collision can set
    // it again.
    bola().tocandoSuelo = false;
    collide(h, GetParam().other, {1.0f, 0.0f});
    EXPECT_TRUE(bola().tocandoSuelo);
    EXPECT_EQ(bola().puedeSaltar, GetParam().resets);
    EXPECT_EQ(h.shown("furniture/btn_up_left"), GetParam().resets);
    // A reset puts the count back to 0, and any other collision must leave the 3 from lock_jumps
    // alone.
    EXPECT_EQ(bola().numeroSaltosRealizado, GetParam().resets ? 0 : 3);
}

INSTANTIATE_TEST_SUITE_P(
    Others, CollisionTest,
    ::testing::Values(CollisionCase{"wall", false}, CollisionCase{"medio", true},
                      CollisionCase{"named_enemy", true}, CollisionCase{"plat", true},
                      CollisionCase{"crate", true}, CollisionCase{"block", true}),
    [](const auto& info) { return std::string(info.param.other); });

TEST_F(ContactTest, AnyCollisionEndLeavesTheGround) {
    collide(h, "plat", {});
    collide(h, "wall", {});
    ASSERT_TRUE(bola().tocandoSuelo);
    // Two collisions began and one end is enough: the ball keeps a flag, not a count of contacts,
    // and the empty contact shows that the other object does not matter.
    bola().on_collision_end(eng::Contact{});
    EXPECT_FALSE(bola().tocandoSuelo);
}

TEST_F(ContactTest, BreakableBlockBreaksFromEightUnitsPerSecond) {
    // The vector is the speed handed to the contact, here just under the limit of 8.
    collide(h, "block", {0.0f, -7.99f});
    // Removal shows only after a frame, so one has to run before the block's survival means
    // anything.
    h.frames(1);
    EXPECT_TRUE(h.exists("block")) << "7.99 only resets the jumps";
    EXPECT_EQ(plays(h, &SoundManager::AudioSourceLadrilloRoto), 0);
    EXPECT_EQ(count_named(h.rt(), "CoinBurst"), 0);

    lock_jumps();
    // The length of the whole vector counts: 4.8 and 6.4 give the root of 23.04 + 40.96 = 64,
    // which is 8, although neither part reaches 8 alone.
    collide(h, "block", {4.8f, -6.4f});  // length 8.0
    EXPECT_TRUE(bola().puedeSaltar);
    h.frames(1);
    EXPECT_FALSE(h.exists("block"));
    EXPECT_EQ(plays(h, &SoundManager::AudioSourceLadrilloRoto), 1);
    ASSERT_EQ(count_named(h.rt(), "CoinBurst"), 1);
    // One frame has already passed, so this goes beyond the burst's 0.5 s.
    h.wait(0.52f);
    EXPECT_EQ(count_named(h.rt(), "CoinBurst"), 0) << "the burst lives 0.5 s";
}

struct DropCase {
    const char* name;
    // Written to the ball before the drop; with the usual cap of 6 a fall could not reach the
    // breaking speed of 8.
    float max_speed;
    float fall_speed;
    float spin;  // degrees per second
    bool breaks;
};

class BlockDropTest : public ContactTest, public ::testing::WithParamInterface<DropCase> {};

// Played through the physics: the block hears the bodies' speeds, not the spin's share at the
// contact point (a ball rolling at the cap while falling would otherwise count as a hard hit).
TEST_P(BlockDropTest, OnlyTheBallsOwnSpeedBreaksTheBlock) {
    const DropCase& c = GetParam();
    bola().maxSpeed = c.max_speed;
    // The block is at (20, 20), so the ball starts 1.6 above it and meets it within a few frames,
    // before gravity adds much speed.
    h.object("ball").set_position({20.0f, 21.6f, 0.0f});
    body().set_velocity({0.0f, -c.fall_speed});
    body().set_angular_velocity(c.spin);
    // Stops as soon as the block is gone. The limit of 30 frames ends the rows in which it must
    // survive.
    for (int i = 0; i < 30 && h.exists("block"); ++i) h.frames(1);
    EXPECT_EQ(!h.exists("block"), c.breaks);
    EXPECT_EQ(plays(h, &SoundManager::AudioSourceLadrilloRoto), c.breaks ? 1 : 0);
}

// The first two rows fall at 6, below the breaking speed, with a strong spin in either direction.
// The last two fall at 9 and must break the block with or without spin.
INSTANTIATE_TEST_SUITE_P(
    Drops, BlockDropTest,
    ::testing::Values(DropCase{"SpinningAtTheCap", 6.0f, 6.0f, 720.0f, false},
                      DropCase{"SpinningFastAtTheCap", 6.0f, 6.0f, -1440.0f, false},
                      DropCase{"HardHitWithTheCapRaised", 11.0f, 9.0f, 0.0f, true},
                      DropCase{"HardSpinningHit", 11.0f, 9.0f, 720.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- hits and invincibility ----------------------------------------------------------------

struct HitCase {
    // Speed along +x before the hit; 0 checks that a resting ball is not thrown anywhere.
    float speed_before;
    float speed_after;  // along -x, once the cap has been applied
};

class WeaponHitTest : public ContactTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(WeaponHitTest, HitReversesTheBallUnderTheSpeedCap) {
    body().set_velocity({GetParam().speed_before, 0.0f});
    lock_jumps();
    trigger(h, "spikes");
    // Read before a frame runs, so this is the raw rebound of 60 times the speed: 2 gives -120
    // here, and only the next frame brings it down to the cap of 6. A ball at 0.05 rebounds at 3
    // and keeps that.
    EXPECT_FLOAT_EQ(body().velocity().x, -60.0f * GetParam().speed_before);
    EXPECT_EQ(juego().vida, 1);
    EXPECT_TRUE(bola().puedeSaltar) << "a hit opens a new chain";
    EXPECT_TRUE(bola().invencible);
    h.frames(1);
    // The margin of 0.25 leaves room for what one frame of physics adds to the speed.
    EXPECT_NEAR(body().velocity().x, -GetParam().speed_after, 0.25f);
    EXPECT_LE(body().velocity().length(), bola().maxSpeed + 0.25f);
}

// The cap is 6: a ball slower than 6 / 60 = 0.1 rebounds slower than the cap.
INSTANTIATE_TEST_SUITE_P(Speeds, WeaponHitTest,
                         ::testing::Values(HitCase{2.0f, 6.0f}, HitCase{0.05f, 3.0f},
                                           HitCase{0.0f, 0.0f}));

TEST_F(ContactTest, HitFlashStandsAtTheBallForOneSecond) {
    // Taken before the hit, because the flash must stay where the ball was struck while the ball
    // itself is thrown back.
    eng::Vec2 at = body().position();
    trigger(h, "spikes");
    ASSERT_EQ(count_named(h.rt(), "HitFlash"), 1);
    // The checks sit inside a callback that does nothing for other objects; this flag proves that
    // they ran.
    bool found = false;
    h.rt().for_each_object([&](eng::Object& o) {
        if (o.name() != "HitFlash") return;
        found = true;
        EXPECT_NEAR(o.position().x, at.x, 1e-4f);
        EXPECT_NEAR(o.position().y, at.y, 1e-4f);
        EXPECT_EQ(o.position().z, 0.0f);
        EXPECT_EQ(o.rotation(), 0.0f);
    });
    EXPECT_TRUE(found);
    // The two waits end at 0.95 s and 1.05 s, either side of the flash's one second.
    h.wait(0.95f);
    EXPECT_EQ(count_named(h.rt(), "HitFlash"), 1);
    h.wait(0.1f);
    EXPECT_EQ(count_named(h.rt(), "HitFlash"), 0);
}

TEST_F(ContactTest, SawIgnoredWhileInvincibleWeaponsStillHit) {
    // Three hits count in this test, taking the hearts from 4 to 1, so the game does not end
    // halfway through.
    juego().vida = 4;
    trigger(h, "spikes");
    ASSERT_EQ(juego().vida, 3);
    h.wait(0.1f);
    // A known speed is set so that the ignored saw can be seen to leave it unchanged; a real hit
    // would have reversed it.
    body().set_velocity({1.0f, 0.0f});
    trigger(h, "saw");
    EXPECT_EQ(juego().vida, 3) << "a saw within 0.25 s of a hit costs nothing";
    EXPECT_FLOAT_EQ(body().velocity().x, 1.0f) << "and does nothing else";
    EXPECT_EQ(plays(h, &SoundManager::AudioSourceDanyo_2), 1);
    trigger(h, "spikes");
    EXPECT_EQ(juego().vida, 2) << "a weapon always hits";
    // The first hit's end comes 0.25 s after it, whatever came later.
    h.wait(0.16f);
    EXPECT_FALSE(bola().invencible);
    trigger(h, "saw");
    EXPECT_EQ(juego().vida, 1);
    // Two weapon hits and one saw hit make a sound; the ignored saw makes none.
    EXPECT_EQ(plays(h, &SoundManager::AudioSourceDanyo_2), 3);
}

// ---- pickups -------------------------------------------------------------------------------

TEST_F(ContactTest, HeartStaysAtFiveHeartsAndIsTakenLater) {
    // With the hearts full the pickup is left in place without sound or burst, so the same object
    // can be used in the second half.
    juego().vida = 5;
    trigger(h, "heart");
    h.frames(1);
    EXPECT_TRUE(h.exists("heart"));
    EXPECT_EQ(juego().vida, 5);
    EXPECT_EQ(plays(h, &SoundManager::AudioSourceGanarVida), 0);
    EXPECT_EQ(count_named(h.rt(), "HeartBurst"), 0);

    juego().vida = 4;
    trigger(h, "heart");
    h.frames(1);
    EXPECT_FALSE(h.exists("heart"));
    EXPECT_EQ(juego().vida, 5);
    EXPECT_TRUE(h.shown("furniture/heart5"));
    EXPECT_EQ(plays(h, &SoundManager::AudioSourceGanarVida), 1);
    EXPECT_EQ(count_named(h.rt(), "HeartBurst"), 1);
}

TEST_F(ContactTest, StarCoinAndKeyAreCountedBurstAndGo) {
    // Written after the level has read the store. Taking a coin saves the game's own count, 0 + 1,
    // over the 4, so the result is 1 and not 5.
    h.store().set_int("Monedas", 4);
    trigger(h, "star");
    trigger(h, "coin");
    trigger(h, "key");
    EXPECT_EQ(juego().numEstrellasCogidas, 1);
    EXPECT_EQ(juego().numeroMonedasInt, 1);
    EXPECT_EQ(h.store().get_int("Monedas"), 1) << "the working copy was read on creation";
    EXPECT_EQ(juego().numeroLlavesInt, 1);
    EXPECT_EQ(h.store().get_int("Llaves"), 1);
    EXPECT_EQ(count_named(h.rt(), "StarBurst"), 1);
    // Counted before a frame runs: the bursts appear at once, while the things taken are gone only
    // after the frame below.
    EXPECT_EQ(count_named(h.rt(), "CoinBurst"), 2) << "coins and keys share their burst";
    h.frames(1);
    EXPECT_FALSE(h.exists("star"));
    EXPECT_FALSE(h.exists("coin"));
    EXPECT_FALSE(h.exists("key"));
}

TEST_F(ContactTest, ChestWithoutKeysVibratesEveryTime) {
    ASSERT_EQ(juego().numeroLlavesInt, 0);
    trigger(h, "chest");
    trigger(h, "chest");
    EXPECT_EQ(h.triggers("furniture/keys_text"),
              (Strings{"FaltaDeLlavesGeneral", "FaltaDeLlavesGeneral"}));
    EXPECT_EQ(h.triggers("chest"), (Strings{"SinLlavesCofreVibrar", "SinLlavesCofreVibrar"}));
    EXPECT_EQ(plays(h, &SoundManager::AudioSourceCofreCerrado), 2);
    // The collider stays on, which is what lets a second touch repeat the refusal.
    EXPECT_TRUE(h.get<eng::BoxCollider>("chest").enabled());
    EXPECT_FALSE(h.shown("furniture/chest_icon"));
    EXPECT_EQ(juego().numeroCofresCogidoint, 0);
}

TEST_F(ContactTest, ChestWithAKeyOpensOnceAndStays) {
    // Set in the game's working count, since that is what opening the chest reads; the store is
    // only written to.
    juego().numeroLlavesInt = 1;
    trigger(h, "chest");
    EXPECT_EQ(juego().numeroLlavesInt, 0);
    EXPECT_EQ(h.text("furniture/keys_text"), "0");
    // The default of -1 shows that a 0 was really saved.
    EXPECT_EQ(h.store().get_int("Llaves", -1), 0);
    // Switched off during the same contact, so touching the open chest again cannot spend another
    // key.
    EXPECT_FALSE(h.get<eng::BoxCollider>("chest").enabled());
    EXPECT_EQ(h.triggers("chest"), (Strings{"AbrirCofre"}));
    EXPECT_TRUE(h.shown("furniture/chest_icon"));
    EXPECT_EQ(juego().numeroCofresCogidoint, 1);
    EXPECT_EQ(h.text("furniture/chest_text"), "1");
    EXPECT_EQ(plays(h, &SoundManager::AudioSourceAbrirCofre), 1);
    EXPECT_EQ(count_named(h.rt(), "ChestBurst"), 1);
    // The open picture is looked for only after two frames, as it follows from the trigger and not
    // from the contact itself.
    h.frames(2);
    EXPECT_TRUE(h.exists("chest"));
    EXPECT_EQ(h.get<eng::Sprite>("chest/picture").picture, "chest_open");
}

TEST_F(ContactTest, SpringThrowsTheBallUpAndOpensAChain) {
    lock_jumps();
    float cap = bola().maxSpeed;
    trigger(h, "spring");
    EXPECT_EQ(h.triggers("spring"), (Strings{"MuelleSaltarinTrigg"}));
    // The spring raises the cap instead of going around it, for example from 6 to 11, so the throw
    // is not cut back to the usual speed.
    EXPECT_FLOAT_EQ(bola().maxSpeed, cap + 5.0f);
    EXPECT_TRUE(bola().puedeSaltar);
    EXPECT_EQ(plays(h, &SoundManager::AudioSourceMuelle), 1);
    h.frames(1);
    EXPECT_TRUE(h.exists("spring"));
}

TEST_F(ContactTest, BouncyGroundSendsTheBallBackByItsFactor) {
    lock_jumps();
    body().set_velocity({1.0f, -2.0f});
    trigger(h, "bouncy");
    // Both parts are multiplied by -1.1: 1 becomes -1.1 and -2 becomes 2.2. No frame runs in
    // between, so neither gravity nor the cap has touched the values.
    EXPECT_FLOAT_EQ(body().velocity().x, -1.1f);
    EXPECT_FLOAT_EQ(body().velocity().y, 2.2f);
    EXPECT_TRUE(bola().puedeSaltar);
    EXPECT_EQ(plays(h, &SoundManager::AudioSourceRebote), 1);
}

struct ExtraCase {
    const char* label;
    int added;  // -1: not a whole number
};

class ExtraMovesTest : public ContactTest, public ::testing::WithParamInterface<ExtraCase> {};

TEST_P(ExtraMovesTest, LabelIsReadAsAWholeNumber) {
    juego().movimientos = 3;
    h.get<eng::Text>("extra/label").text = GetParam().label;
    // Remembers how long the log was, so that warnings from loading the level are not counted
    // below.
    std::size_t logged = h.rt().log().entries().size();
    trigger(h, "extra");
    bool whole = GetParam().added >= 0;
    // The -1 that marks a bad label is raised to 0, so the moves stay at 3.
    EXPECT_EQ(juego().movimientos, 3 + std::max(GetParam().added, 0));
    EXPECT_EQ(plays(h, &SoundManager::AudioSourceCogerLlave), 1);
    // A bad label must not play the counter's animation either, although the pickup's sound is
    // heard in both cases.
    EXPECT_EQ(h.triggers("furniture/moves_text"), whole ? Strings{"SubirMovimientos"} : Strings{});
    if (whole) {
        EXPECT_EQ(h.text("furniture/moves_text"), std::to_string(3 + GetParam().added));
    }
    bool warned = false;
    const auto& entries = h.rt().log().entries();
    for (std::size_t i = logged; i < entries.size(); ++i)
        warned = warned || (entries[i].level == eng::LogLevel::Warning &&
                            entries[i].text.find("not a whole number") != std::string::npos);
    EXPECT_EQ(warned, !whole);
    h.frames(1);
    EXPECT_FALSE(h.exists("extra")) << "taken either way";
}

// A plus sign and surrounding spaces are accepted. Words, fractions, an empty label and a number
// too large for a 32-bit int are not.
INSTANTIATE_TEST_SUITE_P(Labels, ExtraMovesTest,
                         ::testing::Values(ExtraCase{"5", 5}, ExtraCase{"+2", 2},
                                           ExtraCase{" 10 ", 10}, ExtraCase{"five", -1},
                                           ExtraCase{"2.5", -1}, ExtraCase{"", -1},
                                           ExtraCase{"99999999999", -1}));

// ---- effects -------------------------------------------------------------------------------

struct EffectCase {
    const char* op;
    const char* burst;
};

class EffectTest : public ContactTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectTest, EffectAtThePositionForHalfASecond) {
    eng::OpArg arg;
    arg.vec = {3.0f, 4.0f};
    h.call("ball", GetParam().op, arg);
    // Used only before the wait: the effect is destroyed after half a second, and the pointer
    // would then lead nowhere.
    eng::Object* made = nullptr;
    h.rt().for_each_object([&](eng::Object& o) {
        if (o.name() == GetParam().burst) made = &o;
    });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->position(), (eng::Vec3{3.0f, 4.0f, 0.0f}));
    h.wait(0.45f);
    EXPECT_EQ(count_named(h.rt(), GetParam().burst), 1);
    h.wait(0.1f);
    EXPECT_EQ(count_named(h.rt(), GetParam().burst), 0);
}

INSTANTIATE_TEST_SUITE_P(Ops, EffectTest,
                         ::testing::Values(EffectCase{"AnimacionCogerEstrella", "StarBurst"},
                                           EffectCase{"AnimacionCogerMoneda", "CoinBurst"},
                                           EffectCase{"AnimacionCogerCorazon", "HeartBurst"},
                                           EffectCase{"AnimacionCogerLlave", "CoinBurst"},
                                           EffectCase{"AnimacionAbrirCofre", "ChestBurst"}),
                         [](const auto& info) { return std::string(info.param.op); });

// ---- the sound table -----------------------------------------------------------------------

struct SoundCase {
    const char* event;
    // Runs twice, with sound on and then off, so it must do everything the event needs by itself
    // and keep nothing from the first run.
    std::function<void(Harness&)> cause;
    Strings clips;
};

class SoundTableTest : public ContactTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundTableTest, EachEventPlaysItsSourceOnlyWhileSoundIsOn) {
    auto* rec = h.rt().service<eng::AudioRecorder>();
    ASSERT_NE(rec, nullptr);
    // Throws away what was recorded while the level loaded and started, leaving only the sounds of
    // the event.
    rec->take();
    GetParam().cause(h);
    EXPECT_EQ(effects_played(h), GetParam().clips) << "with sound on";

    // The first run may have used up a pickup or ended the game, so the level is loaded again and
    // prepared just as in SetUp. The recorder fetched above is still used after this, so it has to
    // outlive the level.
    ASSERT_TRUE(h.load_text("3", contacts_test::level(things())));
    h.get<eng::RigidBody>("saw").set_type(eng::BodyType::Static);
    h.wait(5.05f);
    // Comes after the load because the switch belongs to the sound manager of the new level. The
    // recorder is emptied again afterwards for the second check.
    SoundManager::sharedInstance.get()->AudioOff();
    rec->take();
    GetParam().cause(h);
    EXPECT_EQ(effects_played(h), Strings{}) << "with sound off";
}

// Without a key the chest would stay locked and play the other sound.
void give_key(Harness&) {
    ControladorJuego::sharedInstance.get()->numeroLlavesInt = 1;
}

INSTANTIATE_TEST_SUITE_P(
    Events, SoundTableTest,
    ::testing::Values(
        SoundCase{"jump", [](Harness& h) { h.press("furniture/btn_up_right"); }, {"jump"}},
        SoundCase{"weapon", [](Harness& h) { trigger(h, "spikes"); }, {"hurt_2"}},
        SoundCase{"saw", [](Harness& h) { trigger(h, "saw"); }, {"hurt_2"}},
        SoundCase{"coin", [](Harness& h) { trigger(h, "coin"); }, {"coin"}},
        SoundCase{"star", [](Harness& h) { trigger(h, "star"); }, {"star"}},
        SoundCase{"heart", [](Harness& h) { trigger(h, "heart"); }, {"heart"}},
        SoundCase{"key", [](Harness& h) { trigger(h, "key"); }, {"key"}},
        SoundCase{"extra_moves", [](Harness& h) { trigger(h, "extra"); }, {"key"}},
        SoundCase{"chest_opened",
                  [](Harness& h) {
                      give_key(h);
                      trigger(h, "chest");
                  },
                  {"chest_open"}},
        SoundCase{"chest_locked", [](Harness& h) { trigger(h, "chest"); }, {"chest_locked"}},
        SoundCase{"spring", [](Harness& h) { trigger(h, "spring"); }, {"spring"}},
        SoundCase{"bouncy_ground", [](Harness& h) { trigger(h, "bouncy"); }, {"bounce"}},
        SoundCase{"brick",
                  [](Harness& h) {
                      // Speed 8 straight from the side is just enough to break the block.
                      collide(h, "block", {8.0f, 0.0f});
                  },
                  {"brick"}},
        SoundCase{"victory", [](Harness& h) { h.call("furniture", "RestarEnemigo"); }, {"victory"}},
        SoundCase{
            "defeat", [](Harness& h) { h.call("furniture", "FinalPartidaDerrota"); }, {"defeat"}},
        SoundCase{"victory_chest",
                  [](Harness& h) {
                      // The victory chest needs a chest collected during the level, so the count
                      // is set before the level is won. The chest to open is then passed as an
                      // argument, and its opening is the only effect expected from the whole
                      // sequence.
                      ControladorJuego::sharedInstance.get()->numeroCofresCogidoint = 1;
                      h.call("furniture", "FinalPartidaVictoria");
                      eng::OpArg arg;
                      arg.object = &h.object("furniture/chest_b");
                      h.call("furniture", "AbrirCofreVictoria", arg);
                  },
                  {"chest_open"}}),
    [](const auto& info) { return std::string(info.param.event); });

}  // namespace
