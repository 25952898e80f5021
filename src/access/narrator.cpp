// The narrator: a model of what stands on the screen (texts, cards, the arrow),
// fed by the drawing calls, and the words for whatever is new at each wait.
#include "access/narrator.h"
#include "access/speech.h"
#include "platform/fonts.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// The flashing banner and the broke screen draw the same words over and
// over; a screen keeps at most this many copies of one text in mind, and this
// many texts for telling a redraw of itself from a new screen.
constexpr int copies_kept = 16;
constexpr size_t layout_kept = 64;
// Thick outlines are the same text drawn a pixel or so apart.
constexpr int outline_slack = 2;
// A label under a card: just below its box.
constexpr int label_reach = 16;

struct shown_text {
    int x, y, font, size, height;
    std::string text;
    int card;  // the card it labels, or -1
};

struct shown_card {
    int x, y, right, bottom;
    std::string name;
};

struct layout_entry {
    int x, y, font, size, colour;
    std::string text;
};

struct pending {
    enum kind_t { say, row, label_off, dropped } kind;
    std::string text;
    bool assertive;
    int y, font, size, x;  // say: its row, for joining texts drawn side by side
    bool joinable;
    int layout;  // say: its place in the screen's layout, or -1
};

struct open_row {
    int y;
    size_t item;             // its placeholder in the batch
    std::vector<int> drawn;  // the columns drawn since
};

struct narrator_state {
    speech_sink* sink = nullptr;
    bool dirty = false;  // something was drawn since the last wait

    std::vector<shown_text> visible;
    std::vector<shown_text> erased;  // erased since the last wait: they still count as shown
    std::vector<shown_card> cards;
    bool arrow_valid = false;
    int arrow_x = 0, arrow_y = 0;
    // The last card, whose own face (rank labels) may follow inside its box.
    bool in_face = false;
    shown_card face {};

    std::vector<layout_entry> layout, previous_layout;
    bool layout_full = false, previous_full = false;
    bool previous_had_cards = false;

    std::vector<pending> batch;
    std::vector<open_row> rows;
    bool interrupt = false;
    bool cleared = false;
    bool drew_card = false;
};

narrator_state n;

// Cards of one row, left to right.
std::vector<const shown_card*> row_cards(int y)
{
    std::vector<const shown_card*> out;
    for (const shown_card& c : n.cards)
        if (c.y == y)
            out.push_back(&c);
    std::sort(out.begin(), out.end(),
              [](const shown_card* a, const shown_card* b) { return a->x < b->x; });
    return out;
}

std::vector<int> row_tops()
{
    std::vector<int> ys;
    for (const shown_card& c : n.cards)
        if (std::find(ys.begin(), ys.end(), c.y) == ys.end())
            ys.push_back(c.y);
    std::sort(ys.begin(), ys.end());
    return ys;
}

// Position 1..5 of a card in its row.
int position_in_row(const shown_card& c)
{
    int p = 1;
    for (const shown_card& o : n.cards)
        if (o.y == c.y && o.x < c.x)
            p++;
    return p;
}

// A whole row, positions in order: "top row: ace of spades, ten of hearts, ...".
std::string row_words(int y)
{
    std::vector<const shown_card*> row = row_cards(y);
    std::vector<int> tops = row_tops();
    if (tops.size() == 1 && row.size() == 1)
        return row[0]->name;
    std::string name = "cards";
    if (tops.size() > 1) {
        size_t i = static_cast<size_t>(std::find(tops.begin(), tops.end(), y) - tops.begin());
        if (i == 0)
            name = "top row";
        else if (i + 1 == tops.size())
            name = "bottom row";
        else
            name = "row " + std::to_string(i + 1);
    }
    // Five backs say nothing five times over.
    bool all_alike = row.size() > 1;
    for (const shown_card* c : row)
        all_alike = all_alike && c->name == row[0]->name;
    if (all_alike)
        return name + ": all " + row[0]->name;
    std::string s = name + ": ";
    for (size_t i = 0; i < row.size(); i++)
        s += (i ? ", " : "") + row[i]->name;
    return s;
}

std::string label_words(const std::string& label, int card)
{
    const shown_card& c = n.cards[static_cast<size_t>(card)];
    return label + " card " + std::to_string(position_in_row(c)) + ", " + c.name;
}

int card_under_label(int x, int y)
{
    for (size_t i = 0; i < n.cards.size(); i++) {
        const shown_card& c = n.cards[i];
        if (c.x == x && y > c.bottom && y <= c.bottom + label_reach)
            return static_cast<int>(i);
    }
    return -1;
}

bool same_place(const shown_text& t, int x, int y, int font, int size, const char* text)
{
    return t.x == x && t.y == y && t.font == font && t.size == size && t.text == text;
}

// Shown already: the same words close by (a thick outline), or for the
// European font, which only the banner and the broke screen use, anywhere.
bool shown_before(const std::vector<shown_text>& list, int x, int y, int font, int size,
                  const char* text)
{
    for (const shown_text& t : list) {
        if (t.text != text || t.font != font)
            continue;
        if (font == EUROPEAN_FONT)
            return true;
        if (t.size == size && std::abs(t.x - x) <= outline_slack &&
            std::abs(t.y - y) <= outline_slack)
            return true;
    }
    return false;
}

int copies_of(const char* text)
{
    int count = 0;
    for (const shown_text& t : n.visible)
        count += t.text == text;
    return count;
}

void push_say(std::string text, bool assertive, int x, int y, int font, int size, bool joinable,
              int layout)
{
    n.batch.push_back(
        {pending::say, std::move(text), assertive, y, font, size, x, joinable, layout});
}

void render_row(pending& p)
{
    p.kind = pending::say;
    p.text = row_words(p.y);
    p.joinable = false;
}

std::string clean(const std::string& s)
{
    std::string out;
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        out += (c < 32 || c == 127) ? ' ' : ch;
    }
    size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

// Texts drawn one after another on one line become one utterance, left to
// right: single letters (the animated message) as one word, the rest with
// commas (a slot's name, money and setting).
std::vector<utterance> gather()
{
    std::vector<utterance> out;
    size_t i = 0;
    while (i < n.batch.size()) {
        const pending& p = n.batch[i];
        if (p.kind != pending::say) {
            i++;
            continue;
        }
        size_t j = i + 1;
        if (p.joinable)
            while (j < n.batch.size() && n.batch[j].kind == pending::say && n.batch[j].joinable &&
                   n.batch[j].y == p.y && n.batch[j].font == p.font && n.batch[j].size == p.size &&
                   n.batch[j].assertive == p.assertive)
                j++;
        std::vector<const pending*> parts;
        for (size_t k = i; k < j; k++)
            parts.push_back(&n.batch[k]);
        std::stable_sort(parts.begin(), parts.end(),
                         [](const pending* a, const pending* b) { return a->x < b->x; });
        bool letters = parts.size() > 1;
        for (const pending* q : parts)
            letters = letters && q->text.size() == 1;
        utterance u;
        u.assertive = p.assertive || letters;
        for (size_t k = 0; k < parts.size(); k++)
            u.text += (k && !letters ? ", " : "") + parts[k]->text;
        u.text = clean(u.text);
        if (!u.text.empty())
            out.push_back(std::move(u));
        i = j;
    }
    return out;
}

// Cleared and drawn again with the same texts in the same places (the bet
// screen does so on every key): only what changed is news.
bool redrawn_in_place()
{
    if (!n.cleared || n.layout_full || n.previous_full || n.previous_had_cards || !n.cards.empty())
        return false;
    if (n.layout.size() != n.previous_layout.size() || n.layout.empty())
        return false;
    for (size_t i = 0; i < n.layout.size(); i++) {
        const layout_entry& a = n.layout[i];
        const layout_entry& b = n.previous_layout[i];
        if (a.x != b.x || a.y != b.y || a.font != b.font || a.size != b.size ||
            a.colour != b.colour)
            return false;
    }
    return true;
}

}  // namespace

void narrator_start(speech_sink* sink)
{
    // Without a sink the narrator takes nothing in, so its state is still
    // fresh: the page's first picture need not wait for an empty state's copy.
    if (n.sink)
        n = narrator_state();
    n.sink = sink;
}

void narrator_text(int x, int y, int colour, int font, int size, const char* text)
{
    if (!n.sink || !text || !*text)
        return;
    n.dirty = true;
    if (n.in_face) {
        // A card's own rank labels are part of its name.
        if (x >= n.face.x && x <= n.face.right && y >= n.face.y && y <= n.face.bottom)
            return;
        n.in_face = false;
    }

    // Text drawn in black erases the same text drawn before; it is no news,
    // except for a card's label going off.
    if (colour == BLACK) {
        for (size_t i = 0; i < n.visible.size(); i++) {
            if (!same_place(n.visible[i], x, y, font, size, text))
                continue;
            shown_text t = n.visible[i];
            n.visible.erase(n.visible.begin() + static_cast<long>(i));
            if (t.card >= 0)
                n.batch.push_back({pending::label_off, label_words(t.text + " off", t.card), false,
                                   y, font, size, x, false, -1});
            n.erased.push_back(std::move(t));
            break;
        }
        return;
    }

    for (const shown_text& t : n.visible)
        if (same_place(t, x, y, font, size, text))
            return;  // drawn again in another colour: the flashing banner
    bool seen = shown_before(n.visible, x, y, font, size, text) ||
        shown_before(n.erased, x, y, font, size, text);
    int card = card_under_label(x, y);
    if (copies_of(text) < copies_kept)
        n.visible.push_back({x, y, font, size, font_text_height(font, size, text), text, card});
    int layout = -1;
    if (n.layout.size() < layout_kept) {
        layout = static_cast<int>(n.layout.size());
        n.layout.push_back({x, y, font, size, colour, text});
    } else {
        n.layout_full = true;
    }
    if (seen)
        return;
    if (card >= 0) {
        push_say(label_words(text, card), false, x, y, font, size, false, -1);
        return;
    }
    // Words drawn over a table of cards are about the round: its result.
    bool assertive = font == EUROPEAN_FONT || !n.cards.empty();
    push_say(text, assertive, x, y, font, size, true, layout);
}

void narrator_clear()
{
    if (!n.sink)
        return;
    n.dirty = true;
    if (!n.layout.empty() || !n.cards.empty()) {
        n.previous_layout = std::move(n.layout);
        n.previous_full = n.layout_full;
        n.previous_had_cards = !n.cards.empty();
    }
    n.layout.clear();
    n.layout_full = false;
    n.visible.clear();
    n.erased.clear();
    n.cards.clear();
    n.rows.clear();
    n.batch.clear();  // drawn and cleared without a wait: never seen
    n.arrow_valid = false;
    n.in_face = false;
    n.interrupt = true;
    n.cleared = true;
    n.drew_card = false;
}

void narrate_card(int left, int top, int right, int bottom, const char* name)
{
    if (!n.sink)
        return;
    n.dirty = true;
    n.drew_card = true;
    shown_card c {left, top, right, bottom, name ? name : ""};
    n.in_face = true;
    n.face = c;

    open_row* row = nullptr;
    for (open_row& r : n.rows)
        if (r.y == top)
            row = &r;
    if (row && std::find(row->drawn.begin(), row->drawn.end(), left) != row->drawn.end()) {
        // A card drawn over one drawn since the last wait (the dealer's draw
        // right after its hand is turned): the row as it stood is said first.
        render_row(n.batch[row->item]);
        row->item = n.batch.size();
        row->drawn.clear();
        n.batch.push_back({pending::row, "", false, top, 0, 0, left, false, -1});
    }
    if (!row) {
        n.rows.push_back({top, n.batch.size(), {}});
        row = &n.rows.back();
        n.batch.push_back({pending::row, "", false, top, 0, 0, left, false, -1});
    }
    row->drawn.push_back(left);

    for (shown_card& o : n.cards) {
        if (o.x == left && o.y == top) {
            o = std::move(c);
            return;
        }
    }
    n.cards.push_back(std::move(c));
}

void narrate_arrow(int tip_x, int tip_y)
{
    if (!n.sink)
        return;
    n.dirty = true;
    n.in_face = false;
    if (n.arrow_valid && n.arrow_x == tip_x && n.arrow_y == tip_y)
        return;
    n.arrow_valid = true;
    n.arrow_x = tip_x;
    n.arrow_y = tip_y;
    std::vector<const shown_text*> row;
    for (const shown_text& t : n.visible)
        if (t.card < 0 && t.x > tip_x && tip_y >= t.y && tip_y < t.y + t.height)
            row.push_back(&t);
    std::stable_sort(row.begin(), row.end(),
                     [](const shown_text* a, const shown_text* b) { return a->x < b->x; });
    std::string words;
    for (const shown_text* t : row)
        words += (words.empty() ? "" : ", ") + clean(t->text);
    if (words.empty())
        return;
    push_say(words + ", chosen", false, tip_x, tip_y, 0, 0, false, -1);
    n.interrupt = true;
}

void narrator_wait()
{
    if (!n.sink || !n.dirty)
        return;
    for (open_row& r : n.rows)
        render_row(n.batch[r.item]);
    if (redrawn_in_place()) {
        for (pending& p : n.batch) {
            if (p.kind == pending::say && p.layout >= 0 &&
                n.layout[static_cast<size_t>(p.layout)].text ==
                    n.previous_layout[static_cast<size_t>(p.layout)].text)
                p.kind = pending::dropped;
        }
    }
    // A label erased while cards are dealt (the draw clears every HOLDING) is
    // said by the new hand.
    for (pending& p : n.batch)
        if (p.kind == pending::label_off)
            p.kind = n.drew_card ? pending::dropped : pending::say;
    std::vector<utterance> out = gather();
    bool interrupt = n.interrupt;
    n.batch.clear();
    n.rows.clear();
    n.erased.clear();
    n.interrupt = false;
    n.cleared = false;
    n.drew_card = false;
    n.dirty = false;
    if (!out.empty())
        n.sink->speak(out, interrupt);
}

void narrator_stop()
{
    narrator_wait();
    n = narrator_state();
}
