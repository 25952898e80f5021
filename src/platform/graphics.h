// The BGI-style drawing interface the game calls: one 640x480 framebuffer of
// palette indices 0..15, drawn by portable code shared by every backend.
#pragma once

enum graphics_driver { DETECT = 0 };

enum colours {
    BLACK,
    BLUE,
    GREEN,
    CYAN,
    RED,
    MAGENTA,
    BROWN,
    LIGHTGRAY,
    DARKGRAY,
    LIGHTBLUE,
    LIGHTGREEN,
    LIGHTCYAN,
    LIGHTRED,
    LIGHTMAGENTA,
    YELLOW,
    WHITE
};

// Fill patterns: solid, and a thick diagonal hatch on an 8x8 repeat.
enum fill_pattern { EMPTY_FILL = 0, SOLID_FILL = 1, SLASH_FILL = 2 };

// Font numbers as the game selects them.
enum font_number { DEFAULT_FONT = 0, SANS_SERIF_FONT = 3, EUROPEAN_FONT = 9 };
enum text_direction { HORIZ_DIR = 0 };

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// Start-up with automatic detection: always the 640x480 16-colour mode here.
// Sets *driver and *mode to what was chosen; the path is where the old driver
// files lived and is not used.
void initgraph(int* driver, int* mode, const char* path);
void closegraph();
void cleardevice();

int getmaxx();      // 639
int getmaxy();      // 479
int getmaxcolor();  // 15

void setcolor(int colour);
int getcolor();
void setfillstyle(int pattern, int colour);

// Filled bar, both corners included.
void bar(int left, int top, int right, int bottom);
// One-pixel line in the drawing colour, both end points included.
void line(int x1, int y1, int x2, int y2);
// Filled ellipse: outline in the drawing colour, inside in the fill style.
void fillellipse(int x, int y, int x_radius, int y_radius);

void settextstyle(int font, int direction, int size);
// Text with its top-left corner at (x, y), in the drawing colour.
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);
