// Volume sets are one archive: the continuation volumes of a set (ARJ .A01
// ..., RAR .R00 ... and NAME.partN.rar, VEX .V00 ..., ZIP .Z01 ..., and the
// cabinets of a cabinet set after its first) are passed over in a run that
// holds the set's first volume, and go with it when /D deletes it or /B
// moves it.
//
// Sets are known by their names, except cabinet sets: a cabinet's header
// names the cabinets before and after it, and a neighbour counts when it is
// a cabinet beside it (the name looked up as DOS looks names up) with the
// same set ID. A cabinet whose previous one is missing, of another set, or
// leads round in a loop is a first volume.
#pragma once
#include <cstdint>
#include <vector>
#include "common/short_string.h"
#include "qx/identify/type_names.h"

// The first volume of the set whose continuation volume archiveName is, when
// that first volume exists beside it (capacity 79); empty otherwise.
// typeCode is the archive's identified type, kTypeUnknown before it is
// known: a cabinet (kTypeCab), and before identification a file named as
// one, is followed by its headers; every other archive by its name.
ShortString FirstVolumeOf(const ShortString& archiveName, std::uint8_t typeCode = kTypeUnknown);
// The continuation volumes of the set whose first volume firstVolume is, as
// far as they exist in an unbroken sequence beside it.
std::vector<ShortString> ContinuationVolumesOf(const ShortString& firstVolume, std::uint8_t typeCode = kTypeUnknown);
// A name with the extension .CAB: its cabinet set is settled before
// identification, other cabinets' once they are known to be cabinets.
bool NamedAsCabinet(const ShortString& archiveName);
