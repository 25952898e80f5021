// The speech keys of every backend (the window's F1, F2, F4..F9, Ctrl): the
// window's key table (app) meets the narrator (access) here, above both.
// Each backend adds speech_command with add_window_command_handler.
#pragma once
#include "access/narrator.h"
#include "app/window_keys.h"
#include "app/window_settings.h"

#include <string>

// The windows set it to remember_speech: F4 and Shift+F4 are written to the
// settings file at once, so a game that ends any way keeps them. (The page
// keeps them in the browser's storage itself.)
inline void (*speech_keys_remember)() = nullptr;

inline narration_level narration_level_of(verbosity_level v)
{
    return v == verbosity_level::brief ? narration_level::brief
        : v == verbosity_level::full   ? narration_level::full
                                       : narration_level::normal;
}

inline verbosity_level verbosity_of(narration_level l)
{
    return l == narration_level::brief ? verbosity_level::brief
        : l == narration_level::full   ? verbosity_level::full
                                       : verbosity_level::normal;
}

// The speech keys as a player would be told them, for F1.
inline std::string speech_keys_words()
{
    static const window_command said[] = {
        window_command::keys_help,     window_command::say_again,
        window_command::speech_toggle, window_command::verbosity,
        window_command::review_hand,   window_command::review_dealer,
        window_command::review_money,  window_command::review_result,
        window_command::history_back,  window_command::history_forward,
        window_command::stop_speaking,
    };
    std::string words = "Window keys: ";
    for (window_command c : said) {
        const window_key_help* h = window_key_help_for(c);
        if (!h)
            continue;
        if (c != said[0])
            words += "; ";
        words += std::string(h->keys) + ", " + h->what;
    }
    return words + ".";
}

inline void remember_speech()
{
    window_settings s;
    load_window_settings(s);
    s.speech = narrator_speaking();
    s.verbosity = verbosity_of(narrator_level());
    save_window_settings(s);
}

// The commands speech_command takes (F2 aside, which a window may keep as its own).
inline bool is_speech_command(window_command c)
{
    switch (c) {
    case window_command::keys_help:
    case window_command::speech_toggle:
    case window_command::verbosity:
    case window_command::review_hand:
    case window_command::review_dealer:
    case window_command::review_money:
    case window_command::review_result:
    case window_command::history_back:
    case window_command::history_forward:
    case window_command::stop_speaking:
        return true;
    default:
        return false;
    }
}

inline bool speech_command(window_command c)
{
    switch (c) {
    case window_command::say_again:
        narrator_repeat();
        return true;
    case window_command::speech_toggle:
        narrator_set_speaking(!narrator_speaking());
        if (speech_keys_remember)
            speech_keys_remember();
        return true;
    case window_command::verbosity: {
        int next = (static_cast<int>(narrator_level()) + 1) % 3;
        narrator_set_level(static_cast<narration_level>(next));
        if (speech_keys_remember)
            speech_keys_remember();
        return true;
    }
    case window_command::keys_help:
        narrator_say_keys(speech_keys_words());
        return true;
    case window_command::review_hand:
        narrator_review(review_item::hand);
        return true;
    case window_command::review_dealer:
        narrator_review(review_item::dealer);
        return true;
    case window_command::review_money:
        narrator_review(review_item::money);
        return true;
    case window_command::review_result:
        narrator_review(review_item::result);
        return true;
    case window_command::history_back:
        narrator_review(review_item::back);
        return true;
    case window_command::history_forward:
        narrator_review(review_item::forward);
        return true;
    case window_command::stop_speaking:
        narrator_silence();
        return true;
    default:
        return false;
    }
}
