/*
 * Checks the note notation at two levels: single names turned into frequencies, and whole strings
 * turned into tokens with pitches and beats. Good input is compared by value, bad input by the
 * token position, text and reason in the returned error.
 */
#include <gtest/gtest.h>

#include "engine/audio/notation.hpp"

namespace {

TEST(Notation, NoteNamesGiveEqualTemperedPitches) {
    struct Case {
        const char* name;
        double hz;
    };
    // A semitone is a factor of 2^(1/12), so C4, nine below A4, is 440 * 2^(-9/12) = 261.6256 Hz.
    // The octave digit belongs to the letter before the accidental applies: Cb4 is B3, not B4.
    for (auto c : {Case{"A4", 440.0}, Case{"A3", 220.0}, Case{"C4", 261.6256},
                   Case{"C#4", 277.1826}, Case{"Db4", 277.1826}, Case{"B3", 246.9417},
                   Case{"Cb4", 246.9417}, Case{"E7", 2637.0205}, Case{"C0", 16.3516}}) {
        auto hz = eng::note_frequency(c.name);
        ASSERT_TRUE(hz.has_value()) << c.name;
        EXPECT_NEAR(*hz, c.hz, 0.001) << c.name;
    }
    for (const char* bad : {"", "A", "H4", "a4", "A#", "A10", "A#b4", "4A", "A-1"})
        EXPECT_FALSE(eng::note_frequency(bad).has_value()) << bad;
}

TEST(Notation, TokensCarryPitchesChordsRestsHitsAndBeats) {
    std::vector<eng::NoteToken> tokens;
    // The bar sign yields no token and the newline separates like a space, which leaves six
    // tokens. C4 has no length of its own and takes the default of 1.0 beat.
    auto error = eng::parse_notes("C4 E4:0.5 | C4+E4+G4:2  -  x:1/3\n -:1.5", 1.0, tokens);
    ASSERT_FALSE(error.has_value()) << error->message();
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(tokens[0].frequencies.size(), 1u);
    EXPECT_DOUBLE_EQ(tokens[0].beats, 1.0);
    EXPECT_DOUBLE_EQ(tokens[1].beats, 0.5);
    EXPECT_EQ(tokens[2].frequencies.size(), 3u);
    EXPECT_DOUBLE_EQ(tokens[2].beats, 2.0);
    // A rest has no frequencies at all, while a hit has a single one of 0.
    EXPECT_TRUE(tokens[3].frequencies.empty());
    ASSERT_EQ(tokens[4].frequencies.size(), 1u);
    EXPECT_EQ(tokens[4].frequencies[0], 0.0);
    EXPECT_NEAR(tokens[4].beats, 1.0 / 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(tokens[5].beats, 1.5);
}

TEST(Notation, BadTokensAreNamedByPosition) {
    struct Case {
        const char* text;
        int token;
        const char* bad;
    };
    // Positions count from 1 and skip bar signs, so D4:0 after a bar is token 2. Lengths of zero,
    // below zero, divided by zero or as long as 100 beats are refused.
    for (auto c :
         {Case{"C4 H4", 2, "H4"}, Case{"C4 | D4:0", 2, "D4:0"}, Case{"C4:abc", 1, "C4:abc"},
          Case{"C4+ D4", 1, "C4+"}, Case{"C4 D4 E4:1/0", 3, "E4:1/0"}, Case{"C4:-1", 1, "C4:-1"},
          Case{"x:100", 1, "x:100"}}) {
        std::vector<eng::NoteToken> tokens;
        auto error = eng::parse_notes(c.text, 1.0, tokens);
        ASSERT_TRUE(error.has_value()) << c.text;
        EXPECT_EQ(error->token, c.token) << c.text;
        EXPECT_EQ(error->text, c.bad) << c.text;
        EXPECT_FALSE(error->reason.empty());
    }
}

}  // namespace
