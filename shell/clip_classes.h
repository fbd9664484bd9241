#pragma once
// The game's clip classes: each folder lists its own in its clip_classes.cpp, by the
// linkage names of their symbols, and the game's registry is built from those lists.

#include "engine/symbol.h"

namespace pomrin {

void addShellClasses(ClipClasses& c);
void addGrowthClasses(ClipClasses& c);
void addStoryClasses(ClipClasses& c);
void addCollectionClasses(ClipClasses& c);
void addSettingsClasses(ClipClasses& c);
void addOutsideClasses(ClipClasses& c);

// Every clip class of the game, built on first use.
const ClipClasses& gameClipClasses();

}  // namespace pomrin
