// What a screen tells the narrator beyond its drawing: which card a card face
// shows, and where the arrow cursor points. Both cost nothing while speech is off.
#pragma once

// A card drawn as the box from (left, top) to (right, bottom), named in words
// ("ace of spades", "face down"). Texts drawn inside it right after are its face.
void narrate_card(int left, int top, int right, int bottom, const char* name);
// The arrow cursor now points right, its tip at (tip_x, tip_y): the texts on
// that row are the chosen one.
void narrate_arrow(int tip_x, int tip_y);
