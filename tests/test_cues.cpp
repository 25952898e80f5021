// The sound cues: each short, distinct from every other by its spectrum or
// its envelope, and heard in a round's order; the cues of scripted rounds;
// and every golden replay the same with the cues heard.
#include "access/cue_synth.h"
#include "access/cues.h"
#include "access/notice.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

constexpr int rate = 44100;

// A cue's fingerprint: the share of its energy in each of 24 bands a third
// of an octave wide from 100 Hz, and its loudness in each 10 ms.
struct signature {
    std::vector<double> spectrum, envelope;
};

signature signature_of(const std::vector<float>& s)
{
    signature sig;
    double total = 0;
    for (int b = 0; b < 24; b++) {
        // Goertzel at the band's centre and its edges.
        double energy = 0;
        for (double edge : {-1.0 / 6, 0.0, 1.0 / 6}) {
            double hz = 100.0 * std::pow(2.0, b / 3.0 + edge);
            double w = 2 * std::acos(-1.0) * hz / rate, c = 2 * std::cos(w), p1 = 0, p2 = 0;
            for (float v : s) {
                double p0 = v + c * p1 - p2;
                p2 = p1;
                p1 = p0;
            }
            energy += p1 * p1 + p2 * p2 - c * p1 * p2;
        }
        sig.spectrum.push_back(energy);
        total += energy;
    }
    for (double& e : sig.spectrum)
        e /= total > 0 ? total : 1;
    for (size_t at = 0; at < s.size(); at += rate / 100) {
        double sum = 0;
        size_t end = std::min(s.size(), at + rate / 100);
        for (size_t i = at; i < end; i++)
            sum += s[i] * s[i];
        sig.envelope.push_back(std::sqrt(sum / static_cast<double>(end - at)));
    }
    return sig;
}

double distance(const std::vector<double>& a, const std::vector<double>& b)
{
    double d = 0, peak = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()); i++) {
        double x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        d += std::abs(x - y);
        peak = std::max({peak, x, y});
    }
    return peak > 0 ? d / peak : 0;
}

TEST(Cues, EachIsShortAudibleAndEndsWithoutAClick)
{
    for (int i = 0; i < cue_count; i++) {
        cue c = static_cast<cue>(i);
        std::vector<float> s = cue_samples(c, rate);
        SCOPED_TRACE(cue_name(c));
        ASSERT_FALSE(s.empty());
        EXPECT_LT(s.size(), static_cast<size_t>(rate * 3 / 10));  // under 300 ms
        float peak = 0;
        for (float v : s)
            peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.02f);
        // The same at another rate: as long, within a sample.
        EXPECT_NEAR(static_cast<double>(cue_samples(c, 22050).size()), s.size() / 2.0, 1.0);
    }
}

double energy_at(const std::vector<float>& s, double hz)
{
    double w = 2 * std::acos(-1.0) * hz / rate, c = 2 * std::cos(w), p1 = 0, p2 = 0;
    for (float v : s) {
        double p0 = v + c * p1 - p2;
        p2 = p1;
        p1 = p0;
    }
    return p1 * p1 + p2 * p2 - c * p1 * p2;
}

// The tie is two notes of one sine, 587 Hz (D5): the first note's energy lies
// there, with next to none at the overtones a bent wave would add.
TEST(Cues, ASineCueIsAPureTone)
{
    std::vector<float> s = cue_samples(cue::tie, rate);
    s.resize(rate * 80 / 1000);
    double at = energy_at(s, 587);
    EXPECT_GT(at, 100 * energy_at(s, 700));
    for (int overtone = 2; overtone <= 5; overtone++)
        EXPECT_LT(energy_at(s, 587.0 * overtone), at * 1e-4) << overtone;
}

TEST(Cues, EveryTwoDifferInSpectrumOrEnvelope)
{
    std::vector<signature> sigs;
    for (int i = 0; i < cue_count; i++)
        sigs.push_back(signature_of(cue_samples(static_cast<cue>(i), rate)));
    for (int a = 0; a < cue_count; a++)
        for (int b = a + 1; b < cue_count; b++) {
            double spectral = distance(sigs[a].spectrum, sigs[b].spectrum);
            double shape = distance(sigs[a].envelope, sigs[b].envelope);
            if (std::getenv("CUE_DISTANCES"))
                std::printf("%-12s %-12s %6.2f %6.2f\n", cue_name(static_cast<cue>(a)),
                            cue_name(static_cast<cue>(b)), spectral, shape);
            EXPECT_TRUE(spectral > 1.0 || shape > 4.0)
                << cue_name(static_cast<cue>(a)) << " and " << cue_name(static_cast<cue>(b))
                << ": spectra " << spectral << " apart, envelopes " << shape;
        }
}

TEST(Cues, TheVolumeScalesTheSamplesAndZeroIsSilent)
{
    std::vector<int16_t> full = cue_pcm16(cue::win, rate, 100),
                         half = cue_pcm16(cue::win, rate, 50), none = cue_pcm16(cue::win, rate, 0);
    int peak_full = 0, peak_half = 0, peak_none = 0;
    for (size_t i = 0; i < full.size(); i++) {
        peak_full = std::max(peak_full, std::abs(static_cast<int>(full[i])));
        peak_half = std::max(peak_half, std::abs(static_cast<int>(half[i])));
        peak_none = std::max(peak_none, std::abs(static_cast<int>(none[i])));
    }
    EXPECT_GT(peak_full, 10000);
    EXPECT_LT(peak_half, peak_full / 2);  // half the volume sounds half as loud
    EXPECT_GT(peak_half, 0);
    EXPECT_EQ(peak_none, 0);
    EXPECT_EQ(cue_pcm16(cue::win, rate, 200), full);
}

std::string replay_keys(const std::string& name)
{
    return source_file("tests/replay/" + name + ".keys");
}

long seed_of(const std::string& keys) { return std::strtol(keys.c_str() + 7, nullptr, 10); }

class CueRounds : public temp_dir_test {};

// The cues of scripted rounds, as their key scripts and banners say.
TEST_F(CueRounds, EachEventInOrder)
{
    const struct {
        const char* replay;
        const char* cues;
    } rounds[] = {
        // The bet's leading 0, its 5, Enter at $0 and a third 0 refused; 3 3 1:
        // hold, release, hold; 6 and 0 refused; lost; then five new cards, lost
        // again; Esc refused on the last bet screen at $0.
        {"round_no_wilds",
         "refused_key refused_key refused_key refused_key deal hold release "
         "hold refused_key refused_key draw dealer_draw lose deal draw "
         "dealer_draw lose refused_key "},
        {"tie_high_card", "deal draw dealer_draw tie "},
        {"broke", "deal draw dealer_draw lose broke "},
        // Presses hold 1 and 4; lost, saved; loaded (no cue), won.
        {"press_game", "deal hold hold draw dealer_draw lose saved deal draw dealer_draw win "},
        {"speech_save", "deal hold hold draw dealer_draw win saved "},
        {"menus", ""},
    };
    for (const auto& r : rounds) {
        std::string keys = replay_keys(r.replay);
        run_options o;
        o.seed = seed_of(keys);
        o.cues = true;
        game_run g = run_script(keys, o);
        std::string got = g.cues;
        for (char& ch : got)
            ch = ch == '\n' ? ' ' : ch;
        EXPECT_EQ(got, r.cues) << r.replay;
        for (const auto& e : fs::directory_iterator("."))
            fs::remove_all(e.path());
    }
}

// What no screen of the old game tells: a notice (a save that failed) and a
// refused key, each its own cue, after what was told before them.
TEST_F(CueRounds, ANoticeAndARefusedKeyHaveTheirCues)
{
    run_options o;
    o.cues = true;
    o.program = [] {
        told_card cards[5] = {};
        tell_hand(hand_owner::player, cards);
        tell_notice("The game was not saved: the disk is full.");
        cue_tell_refused_key();
        tell_message("GAME SAVED!", true);
        tell_message("GAME LOADED!", true);
    };
    game_run g = run_script("", o);
    EXPECT_EQ(g.cues, "deal\nsave_failed\nrefused_key\nsaved\n");
}

// Every golden replay with the cues heard: the same transcript, frames and
// speech, byte for byte, as without.
TEST_F(CueRounds, GoldenReplaysAreTheSameWithTheCuesOn)
{
    const fs::path dir = fs::path(POKER_SOURCE_DIR) / "tests" / "replay";
    int played = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        fs::path p = entry.path();
        fs::path transcript = fs::path(p).replace_extension(".transcript");
        if (p.extension() != ".keys" || !fs::exists(transcript))
            continue;
        for (const auto& e : fs::directory_iterator("."))
            fs::remove_all(e.path());
        fs::path before = fs::path(p).replace_extension(".before");
        if (fs::is_directory(before))
            for (const auto& f : fs::directory_iterator(before))
                fs::copy_file(f.path(), f.path().filename());
        std::string keys = file_bytes(p.string());
        fs::path speech = fs::path(p).replace_extension(".speech");
        run_options o;
        o.seed = seed_of(keys);
        o.frames = true;
        o.cues = true;
        o.speech = fs::exists(speech);
        game_run g = run_script(keys, o);
        EXPECT_EQ(g.transcript, file_bytes(transcript.string())) << p.stem();
        if (o.speech) {
            EXPECT_EQ(g.speech, file_bytes(speech.string())) << p.stem();
        }
        played++;
    }
    EXPECT_GT(played, 10);
}

}  // namespace
