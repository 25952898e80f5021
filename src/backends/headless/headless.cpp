// The headless backend and its run loop.
#include "backends/headless/headless.h"
#include "access/access.h"
#include "access/cues.h"
#include "access/notice.h"
#include "backends/headless/key_script.h"
#include "backends/headless/png.h"
#include "backends/speech_keys.h"
#include "game.h"
#include "platform/backend.h"
#include "platform/picture.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <deque>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// After the script is used up, polls may go on this long before the run ends.
constexpr long idle_limit_ms = 60000;

void append_quoted(std::string& out, const char* s)
{
    out += '"';
    for (; *s; s++) {
        unsigned char c = static_cast<unsigned char>(*s);
        if (c == '\\')
            out += "\\\\";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\t')
            out += "\\t";
        else if (c < 32 || c > 126) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    out += '"';
}

class headless_backend : public backend {
public:
    headless_backend(const headless_options& o, key_script_reader& r) : opts(o), script(r) {}

    // Called once the platform is reset: the keys up to the first wait are
    // typed ahead, as if typed before the program began.
    void start() { top_up(); }

    long virtual_ms() const { return now; }
    const std::string& failure() const { return failed; }
    int failure_status() const { return failed_status; }
    bool past_limit() const { return over_limit; }

    void wait_for_key() override
    {
        quiet_until = 0;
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
            throw program_end {0};
        }
    }

    void idle() override
    {
        // Nothing can happen before quiet_until (a wait's end, the limit, the
        // end of an idle run): most clock reads, as the dealer's wait, only count.
        if (++now < quiet_until)
            return;
        check_limit();
        // Mended: the cap counts the time drawn, not the script's waits, so
        // a long script whose waits pass while the game waits on a key runs.
        if (++drawn_ms > max_script_drawn_ms) {
            fail(2,
                 "the script makes the game draw more than one hour (" +
                     std::to_string(max_script_drawn_ms) + " ms) of animated time");
            throw program_end {0};
        }
        if (wait_pending && wait_started && now >= wait_start + wait_ms) {
            release();
            // A click the wait held back is made now, as a key would be typed
            // now; it lands when the game next asks for a key.
            if (click_pending && consumed == pushed)
                press();
        }
        if (script_done() && queued_keys() == 0 && now - last_key_ms >= idle_limit_ms)
            throw program_end {0};
        quiet_until = next_check_ms();
    }

    long millis() override { return now; }

    long seconds_of_day() override
    {
        return opts.seed >= 0 ? opts.seed : static_cast<long>(std::time(nullptr));
    }

    void on_key_request() override
    {
        quiet_until = 0;
        // A poll that finds a key does not move the clock; a loop of those
        // counts against the limit too, one millisecond a poll.
        if (opts.max_virtual_ms > 0 && ++polls_unread > opts.max_virtual_ms) {
            over_limit = true;
            throw program_end {0};
        }
        // A press made while the game was busy has landed now (on_wait comes
        // first): its codes are the whole queue, and the script goes on after them.
        if (press_in_flight && presses_waiting() == 0) {
            press_in_flight = false;
            pushed += queued_keys();
            top_up();
        }
        for (;;) {
            while (!shots.empty() && shots.front().keys_before <= consumed) {
                write_shot(shots.front().name);
                shots.pop_front();
            }
            // The say-again key, pressed while the screen waits: never a key
            // the game reads.
            while (!say_agains.empty() && say_agains.front().first <= consumed) {
                long v = say_agains.front().second;
                say_agains.pop_front();
                host_key k;
                k.function = static_cast<int>(v & 31);
                k.shift = (v & window_key_shift) != 0;
                k.ctrl = (v & window_key_ctrl) != 0;
                k.ctrl_alone = (v & window_key_ctrl_alone) != 0;
                speech_command(window_command_for(k));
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
        quiet_until = 0;
        polls_unread = 0;
        consumed++;
        last_key_ms = now;
        if (opts.transcript) {
            if (opts.frames && framebuffer_generation() != framed) {
                // The picture the player saw when the key was read: golden
                // replays then prove that every pixel stays as it was.
                framed = framebuffer_generation();
                unsigned long crc = crc32(0, framebuffer(), SCREEN_WIDTH * SCREEN_HEIGHT);
                char hex[16];
                std::snprintf(hex, sizeof hex, "%08lx", crc);
                line.assign("frame ");
                line += hex;
                line += '\n';
                emit();
            }
            line.assign("key ");
            append_number(code);
            line += " at ";
            append_number(now);
            line += '\n';
            emit();
            // A transcript that can no longer be written (a full disk, a
            // closed pipe) ends the run: all that follows would be lost.
            if (!*opts.transcript) {
                note_transcript_state();
                throw program_end {0};
            }
        }
        if (queued_keys() == 0)
            top_up();
    }

    void on_text(int x, int y, int colour, int font, int size, const char* text) override
    {
        if (!opts.transcript)
            return;
        line.assign("text ");
        for (int v : {x, y, colour, font, size}) {
            append_number(v);
            line += ' ';
        }
        append_quoted(line, text);
        line += '\n';
        emit();
    }

    void on_clear() override
    {
        if (opts.transcript) {
            line.assign("clear\n");
            emit();
        }
    }

    void on_random(int value) override
    {
        if (opts.random_drawn)
            opts.random_drawn(value);
    }

    void finish(bool by_program)
    {
        if (opts.transcript) {
            line.assign(by_program ? "end program at " : "end keys at ");
            append_number(now);
            line += '\n';
            emit();
            opts.transcript->flush();
            note_transcript_state();
        }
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
            throw program_end {0};
        }
    }

    // The first virtual millisecond at which idle() may have to act, as
    // things stand; every call that may change them checks again at once.
    long next_check_ms() const
    {
        long at = opts.max_virtual_ms > 0 ? opts.max_virtual_ms + 1 : LONG_MAX;
        if (wait_pending && wait_started)
            at = std::min(at, wait_start + wait_ms);
        if (script_done())
            at = std::min(at, last_key_ms + idle_limit_ms);
        return at;
    }

    bool script_done() const
    {
        return script_ended && !wait_pending && !click_pending && !press_in_flight;
    }

    // The pending click, through the screen's press zones into the queue;
    // then the script goes on.
    void press()
    {
        click_pending = false;
        int x = click_at % 640, y = click_at / 640;
        if (opts.transcript) {
            line.assign("press ");
            append_number(x);
            line += ' ';
            append_number(y);
            line += " at ";
            append_number(now);
            line += '\n';
            emit();
        }
        int before = queued_keys();
        press_at(x, y);
        pushed += queued_keys() - before;
        press_in_flight = presses_waiting() > 0;
        release();
    }

    // Types keys until one is queued or a wait holds the rest back. The queue
    // is never empty while typed-ahead keys remain, so the program sees just
    // what it would if the whole script had been typed before it began, and
    // a script of any length costs a few bytes of queue.
    void top_up()
    {
        script_item item;
        while (!wait_pending && !click_pending && !press_in_flight && !script_ended &&
               queued_keys() == 0) {
            if (!script.next(item)) {
                script_ended = true;
                if (!script.error().empty()) {
                    fail(2, script.error());
                    throw program_end {0};
                }
                return;
            }
            if (item.kind == script_item::key) {
                push_key(static_cast<int>(item.value));
                pushed++;
            } else if (item.kind == script_item::click) {
                // Read once the keys before it are used: it lands on the
                // screen that next asks for a key.
                click_pending = true;
                click_at = static_cast<int>(item.value);
            } else if (item.kind == script_item::shot) {
                shots.push_back({pushed, std::move(item.name)});
            } else if (item.kind == script_item::say_again) {
                say_agains.push_back({pushed, item.value});
            } else {
                // Read only once every key before it is used: it starts now.
                wait_pending = true;
                wait_ms = item.value;
                wait_started = consumed == pushed;
                wait_start = now;
            }
        }
    }

    void release()
    {
        wait_pending = false;
        top_up();
    }

    void append_number(long v)
    {
        char digits[16];
        char* end = digits + sizeof digits;
        char* p = end;
        unsigned long u =
            v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
        do {
            *--p = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
        if (v < 0)
            *--p = '-';
        line.append(p, static_cast<size_t>(end - p));
    }

    void emit() { opts.transcript->write(line.data(), static_cast<std::streamsize>(line.size())); }

    void note_transcript_state()
    {
        if (!*opts.transcript)
            fail(1, "cannot write the transcript");
    }

    void fail(int status, const std::string& why)
    {
        if (failed.empty()) {
            failed = why;
            failed_status = status;
        }
    }

    void write_shot(const std::string& name)
    {
        if (opts.shots_dir.empty())
            return;
        std::string path = opts.shots_dir + "/" + name + ".png";
        if (!write_framebuffer_png(path.c_str()))
            fail(1, "cannot write " + path);
    }

    const headless_options& opts;
    key_script_reader& script;
    bool script_ended = false;
    long now = 0;
    long pushed = 0;
    long consumed = 0;
    long last_key_ms = 0;
    bool wait_pending = false;
    bool wait_started = false;
    long wait_start = 0;
    long wait_ms = 0;
    bool click_pending = false;
    bool press_in_flight = false;  // made, and held until the game asks for a key
    int click_at = 0;
    unsigned long framed = ~0ul;
    bool over_limit = false;
    long polls_unread = 0;  // key polls since the last key read
    long quiet_until = 0;   // idle() only counts until this millisecond
    long drawn_ms = 0;      // virtual time passed in polls and clock reads
    std::deque<pending_shot> shots;
    // Window keys, each at the keys typed before it, and its value.
    std::deque<std::pair<long, long>> say_agains;
    std::string line;    // one transcript line, written whole
    std::string failed;  // the first output or script failure
    int failed_status = 0;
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

// The cue log: each cue's name as it is heard.
std::ostream* cue_out = nullptr;
void log_cue(cue c) { *cue_out << cue_name(c) << '\n'; }

}  // namespace

headless_result run_headless(const headless_options& options)
{
    headless_result result;
    // The whole script is checked before the program starts, so a bad token
    // anywhere runs nothing; then it is read again as the keys are typed.
    {
        key_script_reader check = options.keys_file ? key_script_reader(options.keys_file)
                                                    : key_script_reader(options.keys);
        script_item item;
        while (check.next(item)) {
        }
        if (!check.error().empty()) {
            result.status = 2;
            result.error = check.error();
            return result;
        }
    }
    if (options.keys_file && std::fseek(options.keys_file, 0, SEEK_SET) != 0) {
        result.status = 2;
        result.error = "cannot read the key script again: it is not a file";
        return result;
    }
    key_script_reader script =
        options.keys_file ? key_script_reader(options.keys_file) : key_script_reader(options.keys);
    headless_backend b(options, script);
    speech_log speech(options.speech ? *options.speech : std::cout);
    platform_start(&b);
    // Decided before anything is drawn: a picture left undrawn cannot be read later.
    set_pixels_drawn(options.caller_reads_picture || (options.frames && options.transcript) ||
                     !options.shots_dir.empty());
    access_start(options.speech ? &speech : nullptr);
    cue_out = options.cues;
    set_cue_hearer(options.cues ? log_cue : nullptr);
    add_notice_hearer([](const char* text) { std::fprintf(stderr, "poker-headless: %s\n", text); });
    try {
        b.start();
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
    set_cue_hearer(nullptr);
    result.virtual_ms = b.virtual_ms();
    if (b.past_limit()) {
        result.status = 3;
        result.error = "still running after " + std::to_string(options.max_virtual_ms) +
            " virtual milliseconds or polls without a key read";
    } else if (!b.failure().empty()) {
        result.status = b.failure_status();
        result.error = b.failure();
    }
    return result;
}
