// The few steps of single handler blocks that the table's notation does not
// cover: each is a small function hooked into the common routine.
#pragma once
#include "qx/dispatch/handlers/table.h"

extern const SpecialSteps kUc2Steps;     // UC2 self-extractor runs itself
extern const SpecialSteps kLzsSteps;     // LHA.EXE next to the LHARK program
extern const SpecialSteps kTtcompSteps;  // single output file name
extern const SpecialSteps kSkySteps;     // pre-typed answer, leftover file
extern const SpecialSteps kXpackSteps;   // enters the target without creating it
extern const SpecialSteps kCmpSteps;     // listing and test only report
extern const SpecialSteps kSzipSteps;    // output file named after the archive
