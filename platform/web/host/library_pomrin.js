// Emscripten library entries that SDL's browser code calls (Emscripten's own SDL port
// pulls them in; a separately built SDL needs them named).
mergeInto(LibraryManager.library, {
  pomrin_web_sdl_needs__deps: ["$autoResumeAudioContext", "$dynCall"],
  pomrin_web_sdl_needs: function () {},
});
