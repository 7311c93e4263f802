// The virus scan of what the last archive put on disk.
#pragma once

// Runs the scanner found for /S over the target and file specifications,
// moves the archive aside on a finding and ends QX with exit code 252.
[[noreturn]] void RunVirusScan();
