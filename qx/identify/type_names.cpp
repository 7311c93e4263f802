// The type name table. Names are display texts, printed exactly as stored.
#include "qx/identify/type_names.h"

#include <utility>

namespace {

struct NamedCode {
  std::uint8_t code;
  std::string_view name;
};

constexpr NamedCode kNamedCodes[] = {
    // clang-format off
    {0, "unknown"},           {1, "ARC"},
    {2, "ZIP"},               {3, "ZOO"},
    {4, "LZH"},               {5, "DWC"},
    {6, "MDCD"},              {7, "LBR"},
    {8, "ARJ"},               {9, "HYP"},
    {10, "UC2"},              {11, "HAP"},
    {12, "HA"},               {13, "HPack"},
    {14, "SQZ (Squeeze It)"}, {15, "RAR"},
    {16, "PAK"},              {17, "ARC+"},
    {18, "LIM"},              {19, "BSN (BSA/PTS-DOS)"},
    {20, "PUT"},              {21, "SQWEZ"},
    {22, "Crush/ZIP"},        {23, "Crush/ARJ"},
    {24, "Crush/LZH"},        {25, "Crush/ZOO"},
    {26, "Crush/HA"},         {27, "LZExe"},
    {28, "PKLite"},           {29, "Diet"},
    {30, "TinyProg"},         {31, "GIF"},
    {32, "JPG (JFIF)"},       {33, "JPG (HSI)"},
    {34, "AIN"},              {35, "AINEXE"},
    {36, "SAR"},              {37, "BS2/BSArc"},
    {38, "GZIP/Comp 4.3"},    {39, "ACB"},
    {40, "MAR"},              {41, "CPZ (CPShrink)"},
    {42, "JRC"},              {43, "JArcs"},
    {44, "Quantum"},          {45, "ReSOF"},
    {46, "Crush/uncomp."},    {47, "ARX"},
    {48, "UCEXE"},            {49, "WWPack"},
    {50, "QuArk"},            {51, "YAC"},
    {52, "X1"},               {53, "Codec"},
    {54, "AMGC"},             {55, "NuLIB"},
    {56, "PAKLeo (PLL)"},     {57, "TGZ"},
    {58, "WWPack data file"}, {59, "ChArc"},
    {60, "PSA"},              {61, "ZAR"},
    {62, "LHark"},            {63, "CrossePAC"},
    {64, "Freeze"},           {65, "KBoom"},
    {66, "NSQ"},              {67, "DPA"},
    {68, "TTComp"},           {69, "WIC (Fake!)"},
    {70, "RKive"},            {71, "JAR"},
    {72, "ESP"},              {73, "ZPack"},
    {74, "DRY"},              {75, "OWS (Fake!)"},
    {76, "SKY"},              {77, "ARI"},
    {78, "UFA"},              {79, "Microsoft CAB"},
    {80, "FOXSQZ"},           {81, "AR7"},
    {82, "TSComp"},           {83, "PPMZ"},
    {84, "MS Compress"},      {85, "MP3 (Varnok)"},
    {86, "ZET"},              {87, "XPack Data"},
    {88, "XPack Diskimage"},  {89, "ARQ"},
    {90, "VEX"},              {91, "Squash"},
    {92, "Terse"},            {93, "XPack single data"},
    {94, "Stuffit (Mac)"},    {95, "PUCrunch"},
    {96, "BZip"},             {97, "UHarc"},
    {98, "ABComp"},           {99, "CMP (Quellin)"},
    {100, "BZip2"},           {101, "LZO"},
    {102, "szip"},            {103, "Splint"},
    {104, "TAR"},             {105, "InstallShield"},
    {106, "CAR"},             {107, "LZS"},
    {108, "BOA"},             {109, "InstallShield Z"},
    {110, "ARG"},             {111, "Gather"},
    {112, "Pack Magic"},      {113, "BTS"},
    {114, "ELI 5750"},        {115, "QFC"},
    {255, "File not found"},
    // clang-format on
};

constexpr std::array<std::string_view, 256> BuildTable() {
  std::array<std::string_view, 256> table{};
  for (const NamedCode& entry : kNamedCodes) table[entry.code] = entry.name;
  return table;
}

}  // namespace

constinit const std::array<std::string_view, 256> kTypeNames = BuildTable();
