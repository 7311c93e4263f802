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

#include "dos/text/cp437.h"
#include "tools/vexwriter/vexwriter.h"

namespace fs = std::filesystem;
using vexwriter::Bytes;

namespace {

// The largest dictionary DEVEX reads: a 512 KB ring and 1 MB of far pages.
constexpr int kDevexLargestParameter = 10;

const char kUsage[] =
    "usage: vexwrite [options] ARCHIVE.VEX FILE|DIRECTORY...\n"
    "  -1 ... -9   compression level: 1 fastest, 9 smallest (default 5)\n"
    "  -0          store the files (method 0)\n"
    "  -d N        dictionary parameter 0-12, size 2^(10+N) bytes (default 10 = 1 MB)\n"
    "  -L          allow -d 11 and -d 12 (dictionaries DEVEX cannot read)\n"
    "  -b N        main symbols per block, 1-32767\n"
    "  -m N        match search depth, 1-65536\n"
    "  -r          use recent distances whenever a match exists\n"
    "  -l          literals only (no matches)\n"
    "  -z          lazy matching instead of the cheapest-path parse (same as -7)\n"
    "  -s          solid archive\n"
    "  -c FILE     main comment, read from FILE\n"
    "  -f FILE     file comment, read from FILE\n"
    "  -a TEXT     authenticity text\n"
    "  -t STAMP    date and time YYYYMMDDhhmmss for the archive and all entries\n"
    "  -A HEX      attribute word for all files\n"
    "  -v SIZE     volumes of at most SIZE bytes (NAME.VEX, NAME.V00, ...)\n"
    "  -x FILE     put FILE in front of the archive (self-extractor code)\n"
    "  -P FILE     encrypt, with the password in the first line of FILE\n"
    "Options -0 -1..-9 -d -m -b -r -l -z -f -t -A -P apply to the files named after\n"
    "them; -s -c -a -v -x -L and the date of -t to the whole archive. The password\n"
    "may also come from the environment variable VEXWRITE_PASSWORD.\n"
    "Stored names are the names given, with \"\\\" between components, in code page\n"
    "437; a directory given as \".\" (or ending in \"/.\") stores its contents.\n"
    "Levels 1 to 6 parse on up to 6 threads (one a core); each thread takes about\n"
    "2 to 8 MB besides the 5 MB window, and the archive is the same on any number.\n"
    "A file that does not get smaller is stored (one whose samples look random\n"
    "without a trial). Files keep their time and their\n"
    "read-only bit.\n";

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

// The file's modification time, read once and converted without a detour
// through the clocks' current times (which would drift by a fraction).
void StampOf(const fs::path& path, vexwriter::Entry& e) {
  std::error_code ec;
  const auto written = fs::last_write_time(path, ec);
  if (ec) return;
  const auto system = std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(written));
  DosStamp(std::chrono::system_clock::to_time_t(system), e.date, e.time);
}

// The stored form of a name given on the command line: "\" between
// components, no leading "/", "./" or "../".
std::string StoredName(const std::string& given) {
  std::string name = given;
  std::replace(name.begin(), name.end(), '/', '\\');
  for (;;) {
    if (name.rfind(".\\", 0) == 0) name.erase(0, 2);
    else if (name.rfind("..\\", 0) == 0) name.erase(0, 3);
    else if (!name.empty() && name.front() == '\\') name.erase(0, 1);
    else break;
  }
  while (!name.empty() && name.back() == '\\') name.pop_back();
  return name;
}

// A directory named as "." or "..", or with such a last component: its
// contents are stored, named relative to it.
bool NamesContentsOnly(const std::string& given) {
  std::string name = given;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  const std::size_t slash = name.find_last_of('/');
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  return last == "." || last == ".." || name == "/";
}

struct Settings {
  vexwriter::Entry pattern;  // method, compression, comment, password, attributes
  Stamp stamp;
  bool attributesGiven = false;
};

class Collector {
 public:
  Collector(std::vector<vexwriter::Entry>& entries, const std::string& archive) : entries_(entries) {
    // The archive and its volumes are never packed into themselves.
    std::string name = archive;
    for (int i = 0; i < 256; ++i, name = vexwriter::NextVolumeName(name))
      outputs_.push_back(fs::weakly_canonical(name));
  }

  // Adds the file or directory `path`, stored as `stored` (empty: only a
  // directory's contents, named from `prefix`).
  bool Add(const fs::path& path, const std::string& stored, const Settings& settings) {
    std::error_code ec;
    const fs::file_status own = fs::symlink_status(path, ec);
    const fs::file_status target = fs::status(path, ec);
    const std::string shown = path.string();
    if (fs::is_symlink(own) && fs::is_directory(target)) {
      // Linked directories are not followed: a link to a parent would never end.
      std::fprintf(stderr, "vexwrite: %s: linked directory left out\n", shown.c_str());
      return true;
    }
    if (!fs::is_directory(target) && !fs::is_regular_file(target)) {
      std::fprintf(stderr, "vexwrite: %s: not a file or directory\n", shown.c_str());
      return false;
    }
    if (fs::is_regular_file(target) && IsOutput(path)) return true;
    vexwriter::Entry e = settings.pattern;
    if (!stored.empty()) {
      if (!dos::Utf8ToCp437(stored, e.name)) {
        std::fprintf(stderr, "vexwrite: %s: the name has characters that code page 437 cannot hold\n", shown.c_str());
        return false;
      }
      if (e.name.size() > 0xFFFF) {
        std::fprintf(stderr, "vexwrite: %s: name too long\n", shown.c_str());
        return false;
      }
      if (!settings.stamp.set) StampOf(path, e);
      const fs::perms perms = target.permissions();
      const bool readOnly = (perms & fs::perms::owner_write) == fs::perms::none;
      if (!settings.attributesGiven) e.attributes = fs::is_directory(target) ? 0 : 0x20 | (readOnly ? 0x01 : 0);
    }
    if (fs::is_directory(target)) {
      if (!stored.empty()) {
        e.directory = true;
        e.password.reset();
        e.comment.reset();
        e.attributes = 0;
        entries_.push_back(e);
      }
      std::vector<std::string> children;
      for (const auto& child : fs::directory_iterator(path, ec)) children.push_back(child.path().filename().string());
      if (ec) {
        std::fprintf(stderr, "vexwrite: cannot read directory %s\n", shown.c_str());
        return false;
      }
      std::sort(children.begin(), children.end());
      for (const std::string& child : children)
        if (!Add(path / child, stored.empty() ? child : stored + "\\" + child, settings)) return false;
      return true;
    }
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
      std::fprintf(stderr, "vexwrite: cannot read %s\n", shown.c_str());
      return false;
    }
    e.sourcePath = shown;
    e.sourceSize = fs::file_size(path, ec);
    if (e.sourceSize > 0xFFFFFFFFu) {
      std::fprintf(stderr, "vexwrite: %s: file too large (4 GB - 1 at most)\n", shown.c_str());
      return false;
    }
    e.storeWhenSmaller = true;
    entries_.push_back(std::move(e));
    return true;
  }

 private:
  bool IsOutput(const fs::path& path) const {
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(path, ec);
    return std::find(outputs_.begin(), outputs_.end(), full) != outputs_.end();
  }

  std::vector<vexwriter::Entry>& entries_;
  std::vector<fs::path> outputs_;
};

// Sets the parse of a level, keeping the dictionary, block size and modes.
void SetLevel(vexwriter::CompressOptions& c, int level) {
  vexwriter::CompressOptions l = vexwriter::LevelOptions(level);
  c.optimal = l.optimal;
  c.fast = l.fast;
  c.lazy = l.lazy;
  c.maxChain = l.maxChain;
  c.niceLength = l.niceLength;
}

}  // namespace

int main(int argc, char** argv) {
  vexwriter::ArchiveOptions options;
  Settings settings;
  SetLevel(settings.pattern.compress, vexwriter::kDefaultLevel);
  if (const char* env = std::getenv("VEXWRITE_PASSWORD"); env && *env) settings.pattern.password = std::string(env);
  std::string archiveName;
  bool created = false;
  bool largeDictionaries = false;
  int largestParameter = 0;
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
    } else if (arg.size() == 2 && arg[0] == '-' && arg[1] >= '1' && arg[1] <= '9') {
      settings.pattern.method = 1;
      SetLevel(settings.pattern.compress, arg[1] - '0');
    } else if (arg == "-r") {
      settings.pattern.compress.preferReuse = true;
    } else if (arg == "-z") {
      SetLevel(settings.pattern.compress, 7);
    } else if (arg == "-l") {
      settings.pattern.compress.literalsOnly = true;
    } else if (arg == "-s") {
      options.solid = true;
    } else if (arg == "-L") {
      largeDictionaries = true;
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
      settings.attributesGiven = true;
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
      if (settings.pattern.method == 1)
        largestParameter = std::max(largestParameter, settings.pattern.compress.dictionaryParameter);
    }
  }
  if (archiveName.empty() || inputs.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (largestParameter > kDevexLargestParameter) {
    if (!largeDictionaries) {
      std::fprintf(stderr,
                   "vexwrite: -d %d: DEVEX reads dictionaries up to 1 MB (-d 10); add -L to make the archive anyway\n",
                   largestParameter);
      return 2;
    }
    std::fprintf(stderr, "vexwrite: warning: -d %d: DEVEX reads dictionaries up to 1 MB (-d 10) only\n",
                 largestParameter);
  }
  if (!created) DosStamp(std::time(nullptr), options.creationDate, options.creationTime);
  std::vector<vexwriter::Entry> entries;
  Collector collector(entries, archiveName);
  for (const auto& [name, fileSettings] : inputs) {
    const std::string stored = NamesContentsOnly(name) ? std::string() : StoredName(name);
    if (stored.empty() && !NamesContentsOnly(name)) {
      std::fprintf(stderr, "vexwrite: %s: no name to store\n", name.c_str());
      return 1;
    }
    if (!collector.Add(fs::path(name), stored, fileSettings)) return 1;
  }
  // An archive of nothing is never what was asked for (an empty directory
  // given as "."): say so rather than write one.
  if (entries.empty()) {
    std::fputs("vexwrite: nothing to store\n", stderr);
    return 1;
  }
  std::string error;
  if (!vexwriter::WriteArchive(archiveName, options, entries, error)) {
    std::fprintf(stderr, "vexwrite: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
