"""The art tools of 育成！ポムリン２: small modules that write every picture as SVG.

  palette        the one palette and the lettering font
  chara_svg      SVG primitives for her, her items and the album (keyword attributes)
  ui_svg         SVG primitives and parts for the screens (Doc, panels, icons, buttons)
  girl           Pomrin herself from shared parts; looks     her 25 looks
  chara          her sprites and portraits;           items     the growth screen's items
  places         the background and prop kit, one scene per look, the ending places
  album          album pictures, icons and ending pages
  backdrops      full-stage backdrops;                screens   every screen group
  inventory_*    the picture tables in docs/, read back from the SVGs
  paths          where pictures are written;          run       the groups and --check

Command-line entry points sit beside the package: gen_art.py, gen_chara.py, gen_ui.py."""
