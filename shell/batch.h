// Batch files: a stack of contexts. Each line is read by re-opening the file
// at the context's saved position, so a batch file may be edited or replaced
// while it runs, as under DOS.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BatchContext {
  std::string file;                 // full DOS name
  std::uint32_t offset = 0;         // where the next line starts
  std::vector<std::string> params;  // %0, %1, ... (SHIFT moves `first`)
  std::size_t first = 0;            // index of %0 in params
};

// Starts a batch file. Without CALL, a batch started from a batch replaces
// it; with CALL it runs nested and its caller continues afterwards. When no
// batch is running yet, the batch runs to its end before this returns.
void StartBatch(const std::string& file, const std::string& typedName, const std::string& tail, bool call);
bool InBatch();
BatchContext& CurrentBatch();
// GOTO: continue after the line ":label"; false when there is none.
bool JumpToLabel(const std::string& label);
// Ends every running batch file (EXIT, Ctrl-Break, a missing label).
void EndAllBatches();
void EndCurrentBatch();
// %0-%9, %VAR% and %% in one batch line.
std::string ExpandBatchLine(const std::string& line, const BatchContext& ctx);
