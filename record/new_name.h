// Names for files the keys create: PREFIX-YYYYMMDD-HHMMSS.EXT in the working directory,
// with "-2", "-3" ... added while such a name exists, so a key never picks a file that
// is there already. Thread: user interface.
#pragma once

#include <string>

std::string new_file_name(const char* prefix, const char* extension);
