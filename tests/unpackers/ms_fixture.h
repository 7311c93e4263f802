// MS Compress files made by a small encoder written for the tests (no Debian
// tool writes them): the SZDD form and the KWAJ form.
#pragma once
#include <string>

// The LZSS stream both forms use: a 4 KB window filled with blanks, written
// from start on (SZDD 4096-16, KWAJ 4096-18); flag bytes with the lowest bit first (1: a literal, 0: a
// match of 3 to 18 bytes at an absolute window position).
std::string MsLzss(const std::string& data, unsigned start);
// "SZDD" file: mode 'A', the missing last letter of the name, the length.
std::string Szdd(const std::string& data, char missing);
// "KWAJ" file of method 0 (stored), 1 (XOR FF) or 2 (LZSS), with the
// length and, where given, the stored name and extension.
std::string Kwaj(const std::string& data, int method, const std::string& name = "", const std::string& ext = "");
