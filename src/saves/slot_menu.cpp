// The slot chooser: every slot from 0 up with its name, money and wild-card
// setting, and an arrow moved with the up and down keys.
#include "saves/save_files.h"
#include "saves/saves.h"

#include "access/speech.h"
#include "platform/platform.h"
#include "screens/screens.h"

static bool draw_slot_row(int slot)
{
    char file_name[slot_file_name_size];
    slot_file_name(slot, file_name);
    char name[save_name_size];
    int have_wilds = 0;
    // A money line that is missing or does not start with a number shows $0.
    float money = 0.0f;
    int y = 30 * slot + 40;
    if (!read_game_file(file_name, name, have_wilds, money)) {
        outtextxy(85, y, "Empty Slot");
        tell_item("Empty Slot");
        return false;
    }
    char money_str[money_text_size];
    money_text(money, money_str);
    outtextxy(85, y, name);
    outtextxy(445, y, wild_label(have_wilds));
    outtextxy(295, y, money_str);
    tell_item(name, money_str, wild_label(have_wilds));
    return true;
}

int slot_menu(int tops, bool* filled, bool unlock_after_rows)
{
    // Kept: ten slots at most; the directory holds one digit.
    if (tops < 0)
        tops = 0;
    if (tops > 9)
        tops = 9;

    const char* title = "Select slot:";
    tell_screen();
    tell_message(title);
    cleardevice();
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
    setcolor(RED);
    outtextxy(getmaxx() / 2 - textwidth(title) / 2, 15, title);
    setcolor(BLUE);
    // Each file is opened, read and closed before the next row.
    for (int i = 0; i <= tops; i++) {
        bool shown = draw_slot_row(i);
        if (filled)
            filled[i] = shown;
    }

    if (unlock_after_rows)
        text_unlock_folder();

    // The menus' arrow, 10 pixels lower to sit beside the slot rows, starting on slot 0.
    return arrow_choice(0, tops, 55);
}
