/*
 * The FreeType modules of the browser build: the game's fonts are OpenType with CFF
 * outlines (assets/config/fonts.json), drawn anti-aliased by SDL_ttf. No TrueType, Type 1,
 * CID, PFR, Type 42, Windows, PCF or BDF fonts, no monochrome, SDF or SVG renderers: their
 * code stays out of the program. No auto-hinter either: SDL_ttf loads glyphs with normal
 * hinting, at which FreeType hints CFF outlines with the CFF driver's own hinter and never
 * calls the auto-hinter (it would only for light hinting, forced auto-hinting or TrueType
 * outlines without instructions). build_libs.sh puts this file in place of FreeType's own
 * list (include/freetype/config/ftmodule.h) in a copy of its source.
 */

FT_USE_MODULE(FT_Driver_ClassRec, cff_driver_class)
FT_USE_MODULE(FT_Module_Class, psaux_module_class)
FT_USE_MODULE(FT_Module_Class, psnames_module_class)
FT_USE_MODULE(FT_Module_Class, pshinter_module_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)

/* EOF */
