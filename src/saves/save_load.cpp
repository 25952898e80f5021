// The save flow (slot, name, files), the in-place name editor, and the load
// flow with its check that the money is a whole multiple of $10.
#include "saves/save_files.h"
#include "saves/saves.h"

#include "access/notice.h"
#include "access/press.h"
#include "access/round_hearing.h"
#include "access/speech.h"
#include "platform/platform.h"
#include "screens/screens.h"

#include <cstdio>
#include <cstring>

static int slot_row_y(int slot) { return 30 * slot + 40; }

// Mended: a save that cannot be made is told outside the picture, with the
// reason, where it used to end without a word; the picture stays the old one.
static void tell_not_saved(const char* why)
{
    char text[200];
    std::snprintf(text, sizeof text, "Game not saved: %s.",
                  why && why[0] ? why : "the file could not be written");
    tell_notice(text);
}

// What the row now shows of the game about to be saved, where it differs
// from the game the row showed.
static void tell_save_preview(bool had_game, const char* old_money, const char* old_wilds,
                              const char* money, const char* wilds)
{
    bool new_money = !had_game || std::strcmp(old_money, money) != 0;
    bool new_wilds = !had_game || std::strcmp(old_wilds, wilds) != 0;
    char line[money_text_size + 32] = "";
    if (new_money)
        std::strcat(line, money);
    if (new_money && new_wilds)
        std::strcat(line, ", ");
    if (new_wilds)
        std::strcat(line, wilds);
    tell_message(line);
}

// Mended: a save that fails before its name is asked for drops the name
// already typed for it (up to its Enter or Esc), which the menu would
// otherwise have read as choices. Only keys already waiting go; none is
// waited for.
static void drop_typed_name()
{
    while (kbhit()) {
        int key = getch();
        if (key == 13 || key == 27)
            break;
    }
}

// Letters, digits and the space only; compared as ranges of the raw code, so
// nothing from 128 up ever gets in.
static bool may_enter_name(int key)
{
    return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') ||
        key == ' ';
}

static void get_named(char* named, int slot)
{
    if (std::strcmp(named, "Empty Slot") == 0)
        named[0] = '\0';
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
    press_typing(press_types_name);
    tell_keys("Type letters, digits or spaces. Backspace deletes. Enter saves.");
    int y = slot_row_y(slot);
    bool extended = false;  // the last read was the 0 that opens a two-code key
    bool done = false;
    while (!done) {
        setcolor(BLUE);
        outtextxy(85, y, named);
        tell_name_edit(named);
        int caret = 85 + textwidth(named);
        setcolor(WHITE);
        line(caret, 30 * slot + 42, caret, 30 * slot + 68);
        int key = getch();
        setcolor(BLACK);
        outtextxy(85, y, named);
        line(caret, 30 * slot + 42, caret, 30 * slot + 68);

        size_t length = std::strlen(named);
        if (extended) {
            // Of the two-code keys only Delete (0 then 83) acts, and its code is never typed.
            extended = false;
            if (key == 83 && length > 0)
                named[length - 1] = '\0';
            else
                tell_refused(key == 83 ? "The name is empty" : "Letters, digits and spaces only");
        } else if (key == 0) {
            extended = true;
        } else if (key == 8) {
            if (length > 0)
                named[length - 1] = '\0';
            else
                tell_refused("The name is empty");
        } else if (may_enter_name(key)) {
            // A plain 83 is the capital S and goes in like any other letter.
            if (length < 15) {
                named[length] = static_cast<char>(key);
                named[length + 1] = '\0';
            } else {
                tell_refused("The name is full: 15 letters at most");
            }
        } else if (key == 13 || key == 27) {
            // Kept: Esc cancels nothing: the save goes on with the name typed so far.
            done = true;
        } else {
            tell_refused("Letters, digits and spaces only");
        }
    }
}

static bool slot_holds_game(int slot)
{
    char file_name[slot_file_name_size];
    slot_file_name(slot, file_name);
    text_in in;
    if (!text_open_read(in, file_name))
        return false;
    text_close(in);
    return true;
}

// With the folder held: the slot the game goes to, or -1 when all ten hold a game.
static int slot_to_write(int chosen, bool seen_filled)
{
    // Mended: an "Empty Slot" that another copy of the game has filled since
    // the chooser was drawn is not overwritten; the game takes the next empty one.
    if (seen_filled || !slot_holds_game(chosen))
        return chosen;
    for (int step = 1; step < 10; step++) {
        int slot = (chosen + step) % 10;
        if (!slot_holds_game(slot))
            return slot;
    }
    return -1;
}

// With the folder held: the directory's number read again, so that it never
// goes down whatever another copy of the game wrote meanwhile.
static int directory_with(int slot)
{
    int now = number_saved();
    return now > slot ? now : slot;
}

void save_game(float money, int have_wilds)
{
    cleardevice();
    // Mended: the directory and the rows are read as one moment of the
    // folder (held, if it can be, until the rows are read): read while
    // another copy moved its save to a new slot, the new row showed that
    // copy's game as the last one, and a save there wrote over it.
    bool held = text_lock_folder(true);
    int highest = number_saved();
    bool filled[10] = {};
    // One new slot below the used ones until all ten exist.
    int slot = slot_menu(highest < 9 ? highest + 1 : 9, filled, held);
    if (slot == -1)
        return;
    // The directory is rewritten before the name is asked for, and its number
    // never goes down. A failed write ends the save, the player told why.
    text_clear_failure();
    if (!text_lock_folder()) {
        tell_not_saved(text_failure());
        drop_typed_name();
        return;
    }
    bool written = write_directory(directory_with(slot));
    text_unlock_folder();
    if (!written) {
        tell_not_saved(text_failure());
        drop_typed_name();
        return;
    }

    char file_name[slot_file_name_size];
    slot_file_name(slot, file_name);
    char named[save_name_size];
    int old_wilds = 0;
    float old_money = 0.0f;  // Kept: as the chooser drew it, $0 when the line does not parse
    char money_str[money_text_size];
    int y = slot_row_y(slot);

    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
    setcolor(BLACK);
    // What the chooser showed: a game another copy has put there since is not
    // the player's to rename.
    bool had_game = filled[slot] && read_game_file(file_name, named, old_wilds, old_money);
    char old_money_str[money_text_size] = "";
    if (!had_game) {
        std::strcpy(named, "Empty Slot");
        outtextxy(85, y, named);
    } else {
        // Kept: the old name stays drawn; the editor draws it again in the same
        // place and its first erase removes it. A game named "Empty Slot" starts
        // the editor empty, so that text stays on the row.
        outtextxy(445, y, wild_label(old_wilds));
        money_text(old_money, old_money_str);
        outtextxy(295, y, old_money_str);
    }
    setcolor(BLUE);
    money_text(money, money_str);
    outtextxy(295, y, money_str);
    outtextxy(445, y, wild_label(have_wilds));
    tell_save_preview(had_game, old_money_str, wild_label(old_wilds), money_str,
                      wild_label(have_wilds));
    tell_row_being_named(slot, money_str, wild_label(have_wilds));

    get_named(named, slot);

    // Mended: the slot and the directory are read again and both written with
    // the folder held (never across a key wait), so two copies of the game on
    // one folder lose no save and never lower the directory.
    // Written whole to a temporary file first: a failure leaves the old game
    // as it was and ends the save without a message in the picture.
    text_clear_failure();
    if (!text_lock_folder()) {
        tell_not_saved(text_failure());
        return;
    }
    int target = slot_to_write(slot, filled[slot]);
    const char* why = nullptr;
    if (target >= 0) {
        // The directory first, so that no reader ever finds a game beyond it.
        slot_file_name(target, file_name);
        written = number_saved() >= target || write_directory(target);
        if (written)
            written = write_game_file(file_name, named, have_wilds, money);
        if (!written)
            why = text_failure();
    } else {
        written = false;
        why = "other copies of the game have filled all ten slots";
    }
    char reason[160];
    std::snprintf(reason, sizeof reason, "%s", why ? why : "");
    text_unlock_folder();
    if (!written) {
        tell_not_saved(reason);
        return;
    }
    hear_saved(target, money_to_save(money), have_wilds);
    display_message("GAME SAVED!");
}

int load_game(float& money, int& have_wilds)
{
    cleardevice();
    int highest = number_saved();
    if (highest == -1) {
        const char* text = "There are no saved games!";
        tell_screen();
        tell_message(text);
        setcolor(RED);
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
        outtextxy(getmaxx() / 2 - textwidth(text) / 2, 150, text);
        press_any_key();
        getch();
        return 1;
    }
    int slot = slot_menu(highest);
    if (slot == -1)
        return 1;

    char file_name[slot_file_name_size];
    slot_file_name(slot, file_name);
    char name[save_name_size];  // read past and not used
    // Mended: a slot listed as "Empty Slot" loads nothing and leaves the game as it was.
    if (!read_game_file(file_name, name, have_wilds, money))
        return 1;

    // Kept: money straight from the file; anything not a whole multiple of $10 was
    // not won at this table.
    if (f_mod(money) != 0.0f) {
        display_message("CHEATER!");
        money = 0.0f;
    }
    hear_loaded(slot, money, have_wilds);
    display_message("GAME LOADED!");
    return 0;
}
