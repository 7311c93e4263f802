// The extract and test loop of the commands E, X and T, and the output files.
#pragma once
#include <cstdint>

namespace vex {

void ExtractOrTest(bool stripPaths, bool test);
// Creates the output for the current entry; the handle, or -1 when nothing
// is to be written.
int CreateOutput(std::uint16_t attributes);
bool RemoveExisting(const char* path);
void MakeParents(const char* path);

}  // namespace vex
