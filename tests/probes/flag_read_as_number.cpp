// Must not build: reads a flag as a whole number.
#include "shell/save_record.h"

int readFlagAsNumber(const pomrin::SaveRecord& so) { return so.getInt(pomrin::key::ft); }
