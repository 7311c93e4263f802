// Names planned for entries that do not exist yet (internal to the layer).
// A program may name a new entry before it is made: a target folder given
// on the Linux command line, the folder /A makes, a file moved under its
// long name. It gets the DOS name the entry will show under (its own 8.3
// name or its alias), and the layer remembers the long host name, so that
// making that DOS name later through the plain services gives the entry its
// long name.
#pragma once
#include <string>

namespace dos {

// Remembers that a new entry dosName (upper case) of hostDir is to be made
// as hostName.
void PlanHostName(const std::string& hostDir, const std::string& dosName, const std::string& hostName);
// The host name planned for dosName (any case) in hostDir; nullptr if none.
const std::string* PlannedHostName(const std::string& hostDir, const std::string& dosName);

}  // namespace dos
