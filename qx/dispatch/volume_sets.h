// Volume sets are one archive: the continuation volumes of a set (ARJ .A01
// ..., RAR .R00 ... and NAME.partN.rar, VEX .V00 ..., ZIP .Z01 ...) are
// passed over in a run that holds the set's first volume, and go with it
// when /D deletes it or /B moves it.
#pragma once
#include <vector>
#include "common/short_string.h"

// The first volume of the set whose continuation volume archiveName is, when
// that first volume exists beside it (capacity 79); empty otherwise.
ShortString FirstVolumeOf(const ShortString& archiveName);
// The continuation volumes of the set whose first volume firstVolume is, as
// far as they exist in an unbroken sequence beside it.
std::vector<ShortString> ContinuationVolumesOf(const ShortString& firstVolume);
