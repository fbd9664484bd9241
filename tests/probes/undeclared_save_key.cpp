// Must not build: writes a key that the save record does not declare.
#include "shell/save_record.h"

void writeUndeclared(pomrin::SaveRecord& so) { so.setInt("levl", 1); }
