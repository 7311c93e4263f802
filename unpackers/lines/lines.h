// One parser per command-line family. Each reads the words of a command
// tail into a Request; false (with the reason) when the line is not one
// the program takes.
#pragma once
#include <string>
#include <vector>

#include "unpackers/engine/request.h"

namespace unpack {

using Words = std::vector<std::string>;
using LineParser = bool (*)(const Words& words, Request& request, std::string& error);

// The words of a command tail, split at blanks and tabs.
Words SplitTail(const std::string& tail);
// True for a word that names a directory: it ends in "\" or ":".
bool IsDirectoryWord(const std::string& word);
// Lower-case copy (ASCII).
std::string Lower(std::string word);
// The one-letter command most families start with: x (extract with paths),
// e (flat), l and v (list), t (test), p (print), any case; false for others.
bool CommandLetter(const std::string& word, Request& request);
// The same for words[0], with the error for a missing or unknown command.
bool LeadingCommand(const Words& words, Request& request, std::string& error);
// A word that is no switch: the archive first, then a directory word as
// the target when no spec came yet, then the specs.
void PlaceWord(const std::string& word, Request& request);
// True when the line named an archive; else the error says it did not.
bool ArchiveNamed(const Request& request, std::string& error);

bool ParseUnzipLine(const Words& words, Request& request, std::string& error);    // UNZIP
bool ParsePkunzipLine(const Words& words, Request& request, std::string& error);  // PKUNZIP
bool ParseRarLine(const Words& words, Request& request, std::string& error);      // RAR, UNRAR
bool ParseLhaLine(const Words& words, Request& request, std::string& error);      // LHA, LHARK
bool ParseUntgzLine(const Words& words, Request& request, std::string& error);    // UNTGZ
bool ParseArjLine(const Words& words, Request& request, std::string& error);      // ARJ
bool ParseLzopLine(const Words& words, Request& request, std::string& error);     // LZOP
bool ParseArcLine(const Words& words, Request& request, std::string& error);      // PKUNPAK, ARC
bool ParsePakLine(const Words& words, Request& request, std::string& error);      // PAK
bool ParseVexLine(const Words& words, Request& request, std::string& error);      // VEX
bool ParseBunzip2Line(const Words& words, Request& request, std::string& error);  // BUNZIP2
bool ParseExtractLine(const Words& words, Request& request, std::string& error);  // EXTRACT
bool ParseExpandLine(const Words& words, Request& request, std::string& error);   // EXPAND
bool ParseZooLine(const Words& words, Request& request, std::string& error);      // ZOO

}  // namespace unpack
