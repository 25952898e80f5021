// When a window may show a new picture: at most once a display frame, and
// with the calm setting, a picture that changes on its own (the banner's
// colours cycling) at most three times a second.
#pragma once

// The least time between two shows of a picture changing on its own, calm.
constexpr long calm_interval_ms = 334;

// May the picture be shown now? `changing_alone`: the game is animating
// (it only polls keys, nothing was typed) rather than answering the player.
bool may_present(long now_ms, long last_present_ms, bool calm, bool changing_alone);

// True where the system asks for reduced motion (POKER_REDUCED_MOTION=1 in
// the environment, or the desktop's animations turned off).
bool reduced_motion_asked();
