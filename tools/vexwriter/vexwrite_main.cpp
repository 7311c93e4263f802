// vexwrite: makes a VEX archive from host files (developer tool).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/vexwriter/vexwriter.h"

namespace fs = std::filesystem;
using vexwriter::Bytes;

namespace {

const char kUsage[] =
    "usage: vexwrite [options] ARCHIVE.VEX FILE|DIRECTORY...\n"
    "  -0          store the files (method 0)\n"
    "  -d N        dictionary parameter 0-12, size 2^(10+N) bytes (default 10)\n"
    "  -b N        main symbols per block, 1-32767\n"
    "  -m N        match search depth, 1-65536 (default 128)\n"
    "  -r          use recent distances whenever a match exists\n"
    "  -l          literals only (no matches)\n"
    "  -z          lazy matching instead of the cheapest-path parse (faster)\n"
    "  -s          solid archive\n"
    "  -c FILE     main comment, read from FILE\n"
    "  -f FILE     file comment, read from FILE\n"
    "  -a TEXT     authenticity text\n"
    "  -t STAMP    date and time YYYYMMDDhhmmss for the archive and all entries\n"
    "  -A HEX      attribute word for all files\n"
    "  -v SIZE     volumes of at most SIZE bytes (NAME.VEX, NAME.V00, ...)\n"
    "  -x FILE     put FILE in front of the archive (self-extractor code)\n"
    "  -P FILE     encrypt, with the password in the first line of FILE\n"
    "Options -0 -d -m -b -r -l -z -f -t -A -P apply to the files named after them;\n"
    "-s -c -a -v -x and the date of -t to the whole archive. The password may also\n"
    "come from the environment variable VEXWRITE_PASSWORD.\n"
    "Stored names are the names given, with \"\\\" between components.\n";

bool ReadWhole(const std::string& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool ReadText(const std::string& path, std::string& out) {
  Bytes b;
  if (!ReadWhole(path, b)) return false;
  out.assign(b.begin(), b.end());
  return true;
}

bool ParseNumber(const char* text, long long low, long long high, long long& value, int base = 10) {
  char* end = nullptr;
  value = std::strtoll(text, &end, base);
  return end && *end == 0 && end != text && value >= low && value <= high;
}

struct Stamp {
  bool set = false;
  std::uint16_t date = 0, time = 0;
};

bool ParseStamp(const std::string& text, Stamp& s) {
  if (text.size() != 14 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  auto field = [&](int at, int n) { return std::stoi(text.substr(at, n)); };
  int year = field(0, 4), month = field(4, 2), day = field(6, 2);
  int hour = field(8, 2), minute = field(10, 2), second = field(12, 2);
  if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 59)
    return false;
  s.set = true;
  s.date = vexwriter::DosDate(year, month, day);
  s.time = vexwriter::DosTime(hour, minute, second);
  return true;
}

// DOS date and time of a host time in local time; false before 1980.
bool DosStamp(std::time_t t, std::uint16_t& date, std::uint16_t& time) {
  std::tm local{};
  if (!localtime_r(&t, &local) || local.tm_year + 1900 < 1980 || local.tm_year + 1900 > 2107) return false;
  date = vexwriter::DosDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  time = vexwriter::DosTime(local.tm_hour, local.tm_min, local.tm_sec);
  return true;
}

void StampOf(const fs::path& path, vexwriter::Entry& e) {
  std::error_code ec;
  auto written = fs::last_write_time(path, ec);
  if (ec) return;
  auto system = std::chrono::time_point_cast<std::chrono::seconds>(
      written - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
  DosStamp(std::chrono::system_clock::to_time_t(system), e.date, e.time);
}

std::string StoredName(const std::string& given) {
  std::string name = given;
  std::replace(name.begin(), name.end(), '/', '\\');
  while (name.rfind(".\\", 0) == 0) name.erase(0, 2);
  while (!name.empty() && name.front() == '\\') name.erase(0, 1);
  while (!name.empty() && name.back() == '\\') name.pop_back();
  return name;
}

struct Settings {
  vexwriter::Entry pattern;  // method, compression, comment, password, attributes
  Stamp stamp;
};

bool AddPath(const std::string& given, const Settings& settings, std::vector<vexwriter::Entry>& entries) {
  std::error_code ec;
  fs::path path(given);
  vexwriter::Entry e = settings.pattern;
  e.name = StoredName(given);
  if (e.name.empty()) {
    std::fprintf(stderr, "vexwrite: %s: no name to store\n", given.c_str());
    return false;
  }
  if (!settings.stamp.set) StampOf(path, e);
  const fs::file_status own = fs::symlink_status(path, ec);
  const fs::file_status target = fs::status(path, ec);
  if (fs::is_symlink(own) && fs::is_directory(target)) {
    // Linked directories are not followed: a link to a parent would never end.
    std::fprintf(stderr, "vexwrite: %s: linked directory left out\n", given.c_str());
    return true;
  }
  if (!fs::is_directory(target) && !fs::is_regular_file(target)) {
    std::fprintf(stderr, "vexwrite: %s: not a file or directory\n", given.c_str());
    return false;
  }
  if (fs::is_directory(target)) {
    e.directory = true;
    e.attributes = 0;
    e.password.reset();
    entries.push_back(e);
    std::vector<std::string> children;
    for (const auto& child : fs::directory_iterator(path, ec)) children.push_back(child.path().filename().string());
    std::sort(children.begin(), children.end());
    for (const std::string& child : children)
      if (!AddPath((path / child).string(), settings, entries)) return false;
    return true;
  }
  if (!ReadWhole(given, e.data)) {
    std::fprintf(stderr, "vexwrite: cannot read %s\n", given.c_str());
    return false;
  }
  entries.push_back(std::move(e));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  vexwriter::ArchiveOptions options;
  Settings settings;
  if (const char* env = std::getenv("VEXWRITE_PASSWORD"); env && *env) settings.pattern.password = std::string(env);
  std::string archiveName;
  bool created = false;
  // Each input keeps the file options in force where it was named.
  std::vector<std::pair<std::string, Settings>> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    long long n = 0;
    const char* v = nullptr;
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "-0") {
      settings.pattern.method = 0;
    } else if (arg == "-r") {
      settings.pattern.compress.preferReuse = true;
    } else if (arg == "-z") {
      settings.pattern.compress.optimal = false;
    } else if (arg == "-l") {
      settings.pattern.compress.literalsOnly = true;
    } else if (arg == "-s") {
      options.solid = true;
    } else if (arg == "-d" && (v = value()) && ParseNumber(v, 0, 12, n)) {
      settings.pattern.compress.dictionaryParameter = static_cast<int>(n);
    } else if (arg == "-m" && (v = value()) && ParseNumber(v, 1, 65536, n)) {
      settings.pattern.compress.maxChain = static_cast<int>(n);
    } else if (arg == "-b" && (v = value()) && ParseNumber(v, 1, 32767, n)) {
      settings.pattern.compress.blockSymbols = static_cast<std::uint16_t>(n);
    } else if (arg == "-c" && (v = value())) {
      std::string text;
      if (!ReadText(v, text)) return std::fprintf(stderr, "vexwrite: cannot read %s\n", v), 2;
      options.comment = text;
    } else if (arg == "-f" && (v = value())) {
      std::string text;
      if (!ReadText(v, text)) return std::fprintf(stderr, "vexwrite: cannot read %s\n", v), 2;
      settings.pattern.comment = text;
    } else if (arg == "-a" && (v = value())) {
      options.authenticity = std::string(v);
    } else if (arg == "-t" && (v = value()) && ParseStamp(v, settings.stamp)) {
      settings.pattern.date = options.creationDate = settings.stamp.date;
      settings.pattern.time = options.creationTime = settings.stamp.time;
      created = true;
    } else if (arg == "-A" && (v = value()) && ParseNumber(v, 0, 0xFFFFFFFFLL, n, 16)) {
      settings.pattern.attributes = static_cast<std::uint32_t>(n);
    } else if (arg == "-v" && (v = value()) && ParseNumber(v, 1, 0xFFFFFFFFLL, n)) {
      options.volumeSize = static_cast<std::uint32_t>(n);
    } else if (arg == "-x" && (v = value())) {
      if (!ReadWhole(v, options.prefix)) return std::fprintf(stderr, "vexwrite: cannot read %s\n", v), 2;
    } else if (arg == "-P" && (v = value())) {
      std::string text;
      if (!ReadText(v, text)) return std::fprintf(stderr, "vexwrite: cannot read %s\n", v), 2;
      settings.pattern.password = text.substr(0, text.find_first_of("\r\n"));
    } else if (!arg.empty() && arg[0] == '-' && arg.size() > 1) {
      std::fprintf(stderr, "vexwrite: bad option %s\n%s", arg.c_str(), kUsage);
      return 2;
    } else if (archiveName.empty()) {
      archiveName = arg;
    } else {
      inputs.emplace_back(arg, settings);
    }
  }
  if (archiveName.empty() || inputs.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!created) DosStamp(std::time(nullptr), options.creationDate, options.creationTime);
  std::vector<vexwriter::Entry> entries;
  for (const auto& [name, fileSettings] : inputs)
    if (!AddPath(name, fileSettings, entries)) return 1;
  std::string error;
  if (!vexwriter::WriteArchive(archiveName, options, entries, error)) {
    std::fprintf(stderr, "vexwrite: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
