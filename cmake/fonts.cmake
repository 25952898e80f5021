# Placeholder until the font converter lands: no generated sources.
set(POKER_FONT_SOURCES "")
set(POKER_FONT_INCLUDE_DIRS "")
