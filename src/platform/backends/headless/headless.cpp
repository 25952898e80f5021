// The headless backend and its run loop.
#include "platform/backends/headless/headless.h"
#include "game.h"
#include "platform/backends/headless/key_script.h"
#include "platform/backends/headless/png.h"
#include "platform/backend.h"
#include "platform/narrator.h"
#include "platform/picture.h"

#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <vector>

namespace {

// After the script is used up, polls may go on this long before the run ends.
constexpr long idle_limit_ms = 60000;

void write_quoted(std::ostream& out, const char* s)
{
    out << '"';
    for (; *s; s++) {
        unsigned char c = static_cast<unsigned char>(*s);
        if (c == '\\')
            out << "\\\\";
        else if (c == '"')
            out << "\\\"";
        else if (c == '\t')
            out << "\\t";
        else if (c < 32 || c > 126) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out << hex;
        } else
            out << static_cast<char>(c);
    }
    out << '"';
}

class headless_backend : public backend {
public:
    headless_backend(const headless_options& o, key_script s)
        : opts(o), script(std::move(s))
    {
    }

    // Called once the platform is reset: every key up to the first wait is
    // typed ahead, as if typed before the program began.
    void start() { release(); }

    long virtual_ms() const { return now; }
    bool past_limit() const { return over_limit; }

    void wait_for_key() override
    {
        for (;;) {
            if (queued_keys() > 0)
                return;
            if (click_pending) {
                press();
                continue;
            }
            if (wait_pending && wait_started) {
                if (now < wait_start + wait_ms)
                    now = wait_start + wait_ms;
                check_limit();
                release();
                continue;
            }
            // Nothing left to type: a blocking read ends the run.
            throw program_end{0};
        }
    }

    void idle() override
    {
        now++;
        check_limit();
        if (wait_pending && wait_started && now >= wait_start + wait_ms)
            release();
        if (script_done() && queued_keys() == 0 && now - last_key_ms >= idle_limit_ms)
            throw program_end{0};
    }

    long millis() override { return now; }

    long seconds_of_day() override
    {
        return opts.seed >= 0 ? opts.seed : static_cast<long>(std::time(nullptr));
    }

    void on_key_request() override
    {
        // A poll that finds a key does not move the clock; a loop of those
        // counts against the limit too, one millisecond a poll.
        if (opts.max_virtual_ms > 0 && ++polls_unread > opts.max_virtual_ms) {
            over_limit = true;
            throw program_end{0};
        }
        for (;;) {
            while (!shots.empty() && shots.front().keys_before <= consumed) {
                write_shot(shots.front().name);
                shots.erase(shots.begin());
            }
            // A press lands once the keys before it are used, on the screen
            // that then asks for a key.
            if (!click_pending || consumed != pushed)
                return;
            press();
        }
    }

    void on_key_read(int code) override
    {
        polls_unread = 0;
        consumed++;
        last_key_ms = now;
        if (wait_pending && !wait_started && consumed == pushed) {
            wait_started = true;
            wait_start = now;
        }
        if (!opts.transcript)
            return;
        if (opts.frames && framebuffer_generation() != framed) {
            // The picture the player saw when the key was read: golden replays
            // then prove that every pixel stays as it was.
            framed = framebuffer_generation();
            unsigned long crc = crc32(0, framebuffer(), SCREEN_WIDTH * SCREEN_HEIGHT);
            char hex[16];
            std::snprintf(hex, sizeof hex, "%08lx", crc);
            *opts.transcript << "frame " << hex << '\n';
        }
        *opts.transcript << "key " << code << " at " << now << '\n';
    }

    void on_text(int x, int y, int colour, int font, int size, const char* text) override
    {
        if (!opts.transcript)
            return;
        *opts.transcript << "text " << x << ' ' << y << ' ' << colour << ' ' << font << ' '
                         << size << ' ';
        write_quoted(*opts.transcript, text);
        *opts.transcript << '\n';
    }

    void on_clear() override
    {
        if (opts.transcript)
            *opts.transcript << "clear\n";
    }

    void on_random(int value) override
    {
        if (opts.random_drawn)
            opts.random_drawn(value);
    }

    void finish(bool by_program)
    {
        if (opts.transcript)
            *opts.transcript << (by_program ? "end program" : "end keys") << " at " << now << '\n';
        write_shot("final");
    }

private:
    struct pending_shot {
        long keys_before;
        std::string name;
    };

    void check_limit()
    {
        if (opts.max_virtual_ms > 0 && now > opts.max_virtual_ms) {
            over_limit = true;
            throw program_end{0};
        }
    }

    bool script_done() const
    {
        return next >= script.items.size() && !wait_pending && !click_pending;
    }

    // The pending click, through the screen's press zones into the queue;
    // then the script goes on.
    void press()
    {
        click_pending = false;
        int x = click_at % 640, y = click_at / 640;
        if (opts.transcript)
            *opts.transcript << "press " << x << ' ' << y << " at " << now << '\n';
        int before = queued_keys();
        press_at(x, y);
        pushed += queued_keys() - before;
        release();
    }

    // Types every key up to the next wait; a wait holds back the rest until
    // the keys before it are used and its time has passed.
    void release()
    {
        wait_pending = false;
        while (next < script.items.size()) {
            const script_item& item = script.items[next++];
            if (item.kind == script_item::key) {
                push_key(item.value);
                pushed++;
            } else if (item.kind == script_item::click) {
                click_pending = true;
                click_at = item.value;
                return;
            } else if (item.kind == script_item::shot) {
                shots.push_back({pushed, script.shot_names[static_cast<size_t>(item.value)]});
            } else {
                wait_pending = true;
                wait_ms = item.value;
                wait_started = consumed == pushed;
                wait_start = now;
                return;
            }
        }
    }

    void write_shot(const std::string& name)
    {
        if (opts.shots_dir.empty())
            return;
        std::string path = opts.shots_dir + "/" + name + ".png";
        if (!write_framebuffer_png(path.c_str()))
            std::fprintf(stderr, "poker-headless: cannot write %s\n", path.c_str());
    }

    const headless_options& opts;
    key_script script;
    size_t next = 0;
    long now = 0;
    long pushed = 0;
    long consumed = 0;
    long last_key_ms = 0;
    bool wait_pending = false;
    bool wait_started = false;
    long wait_start = 0;
    long wait_ms = 0;
    bool click_pending = false;
    int click_at = 0;
    unsigned long framed = ~0ul;
    bool over_limit = false;
    long polls_unread = 0;  // key polls since the last key read
    std::vector<pending_shot> shots;
};

// The speech log: every utterance in order, none cancelled (a log is never late).
class speech_log : public speech_sink {
public:
    explicit speech_log(std::ostream& o) : out(o) {}
    void speak(const std::vector<utterance>& batch, bool /*interrupt*/) override
    {
        for (const utterance& u : batch)
            out << u.text << '\n';
    }

private:
    std::ostream& out;
};

}  // namespace

headless_result run_headless(const headless_options& options)
{
    headless_result result;
    key_script items;
    if (!parse_key_script(options.keys, items, result.error)) {
        result.status = 2;
        return result;
    }
    headless_backend b(options, std::move(items));
    speech_log speech(options.speech ? *options.speech : std::cout);
    platform_start(&b);
    if (options.speech)
        narrator_start(&speech);
    b.start();
    try {
        if (options.program)
            options.program();
        else
            poker_main();
        result.program_ended = true;
    } catch (const program_end&) {
        result.program_ended = false;
    }
    b.finish(result.program_ended);
    platform_stop();
    result.virtual_ms = b.virtual_ms();
    if (b.past_limit()) {
        result.status = 3;
        result.error = "still running after " + std::to_string(options.max_virtual_ms) +
                       " virtual milliseconds or polls without a key read";
    }
    return result;
}
