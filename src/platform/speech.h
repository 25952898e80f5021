// What a screen tells the narrator beyond its drawing: which card a card face
// shows, and where the arrow cursor points. Both cost nothing while speech is off.
#pragma once

// A card drawn with its top-left corner at (x, y): value 1..13, suit 1..4;
// face_up 0 for its back.
void narrate_card(int x, int y, int suit, int value, int face_up);
// The arrow cursor now points right, its tip at (tip_x, tip_y): the texts on
// that row are the chosen one.
void narrate_arrow(int tip_x, int tip_y);
