// Names planned for entries not made yet: the host name a DOS name will get.
#include "dos/names/planned_names.h"

#include <map>

#include "dos/text/cp437.h"

namespace dos {
namespace {

// Never destroyed: exit actions may still make entries.
std::map<std::string, std::string>& Plans() {
  static auto* plans = new std::map<std::string, std::string>;
  return *plans;
}

std::string Key(const std::string& hostDir, const std::string& dosName) {
  return hostDir + '\0' + Cp437UpperText(dosName);
}

}  // namespace

void PlanHostName(const std::string& hostDir, const std::string& dosName, const std::string& hostName) {
  Plans()[Key(hostDir, dosName)] = hostName;
}

const std::string* PlannedHostName(const std::string& hostDir, const std::string& dosName) {
  auto it = Plans().find(Key(hostDir, dosName));
  return it == Plans().end() ? nullptr : &it->second;
}

}  // namespace dos
