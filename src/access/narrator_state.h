// The narrator's model of what it was told, shared by its two files
// (narrator.cpp: what the screens tell; narrator_review.cpp: the review keys,
// the history, the switch and the verbosity). Nothing outside them reads it.
#pragma once
#include "access/narrator.h"
#include "access/speech.h"

#include <deque>
#include <string>
#include <vector>

struct prompt_state {
    std::string label, text;
};

struct screen_line {
    utterance words;
    int item = -1;  // the arrow's item it says, or -1
};

// One screen as told since its start, for saying it all again.
struct screen_state {
    std::vector<screen_line> lines;  // its messages, items and pages
    std::vector<std::string> items;  // the arrow's list
    int arrow = -1;                  // the item the arrow was last told on
    int arrow_count = 0;
    bool arrow_told = false;
    std::vector<prompt_state> prompts;
    bool editing = false;
    std::string edit;
    int edit_item = -1;      // the row being named, told by tell_item_now
    std::string edit_rest;   // that row's money and wild cards
    bool table = false;      // the screen is the table
    std::string keys;        // the keys it reads, in words
    bool keys_said = false;  // said with the screen at full verbosity
    size_t batch_start = 0;  // where its own lines begin in the batch
};

// The last round's table: outlives its screen, for the review keys.
struct table_state {
    bool dealt = false;
    told_card hands[2][5] {};
    bool held[5] {};
    bool drawn = false;  // the holds are spent
    std::string money, bet, rule;
    std::vector<utterance> result;
};

struct narrator_state {
    speech_sink* sink = nullptr;
    speech_sink* (*open_service)() = nullptr;
    bool listening = false;  // the model follows the screens
    bool speaking = false;   // and its words go to the sink
    narration_level level = narration_level::normal;
    std::vector<utterance> batch;  // told since the last wait
    bool interrupt = false;
    std::string last_said;  // nothing is said twice in a row
    // The batch is one arrow line and more keys wait (a press's arrow steps,
    // keys typed ahead): it is held, and a later step replaces it.
    bool arrow_only = false;
    bool arrow_held = false;
    // Until then (in the backend's milliseconds) kept words may still be
    // being said: a batch that would cut in is queued behind them.
    long kept_until_ms = 0;
    std::string chosen;  // a choice to say ahead of the next screen

    screen_state screen;
    table_state table;
    // The last lines said, oldest first, and where F9 stands in them.
    std::deque<std::string> history;
    size_t history_at = 0;
};

extern narrator_state narration;

// The whole screen as it stands: the table (both hands, the holds, the money
// and the bet, the result), or the screen's lines and where it waits.
std::vector<utterance> screen_words();
std::string hold_words();
// Hands a batch to the sink at once (a review, a switch), cutting in.
void speak_now(std::vector<utterance> batch);
