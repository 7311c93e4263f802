// The extract and test loop of the commands E, X and T, and the output files.
#pragma once
#include <cstdint>

namespace vex {

// The loop's three commands: E (names without their paths), X, T.
enum class LoopCommand { kExtractFlat, kExtractWithPaths, kTest };
void ExtractOrTest(LoopCommand command);
struct OutputFile;
// Creates the output for the current entry (asking before an existing file
// is replaced); false when nothing is to be written.
bool CreateOutput(std::uint16_t attributes, OutputFile& out);
// Readies an existing name for the output: refuses the archive itself and
// a file that cannot be deleted, removes an (empty) directory in the way;
// replacing tells that a file waits to be replaced.
bool ClearTheWay(const char* path, bool& replacing);
void MakeParents(const char* path);

}  // namespace vex
