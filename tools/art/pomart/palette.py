"""The one palette of every picture: outline, text, skin, hair, the cardboard box, the three
item colours (pink cute, coral passion, sky cool) with their light tints, and the lettering."""

OUT = "#5b4438"        # outline
TEXT = "#4a3a35"       # text brown
WHITE = "#ffffff"
CREAM = "#fff8ec"

SKIN = "#ffe6d6"
SKIN_SH = "#f6cdb8"
BLUSH = "#ffb0b8"
HAIR = "#a8734f"
HAIR_HI = "#c99a72"
HAIR_SH = "#8e5f40"
EYE = "#4a2f26"
IRIS = "#9a6446"
MOUTH = "#e0707a"
TONGUE = "#ff9aa6"

BOX = "#e6bf8a"        # her cardboard box
BOX_SH = "#c9985e"
BOX_IN = "#a97c4c"
TAPE = "#f5e6c0"

PINK = "#ff9ec4"
PINK_L = "#ffd6e6"
CORAL = "#ff8a5c"
CORAL_L = "#ffd0b5"
SKY = "#78bdf0"
SKY_L = "#d3ebfb"
NAVY = "#44597d"
MINT = "#bfe8d5"
LAV = "#dccff5"
LEMON = "#fff1a8"

FONT = "'M PLUS 1', 'M PLUS 2', sans-serif"     # quoted: see docs/art_pipeline.md
FONT2 = "'M PLUS 2', 'M PLUS 1', sans-serif"
