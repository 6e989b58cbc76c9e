// A stand-in for powercfg.exe: power plans and their settings kept in a file (see README.md).
#include <direct.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr const char* kFolder = "C:\\ProgramData\\VQStandIns\\powercfg";
// The plan GUIDs are in lower case, and guid_of lowers what the user types, so the map lookups
// match whatever case was given.
constexpr const char* kBalanced = "381b4222-f694-41f0-9685-ff5bb260df2e";
constexpr const char* kHigh = "8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c";
constexpr const char* kSaver = "a1841308-3541-4fab-bc81-f71556f20b4a";

// Names accepted in place of a subgroup or setting GUID. They match in capitals only.
const std::map<std::string, std::string> kAliases{
    {"SUB_PROCESSOR", "54533251-82be-4824-96c1-47b60b740d00"},
    {"PROCTHROTTLEMAX", "bc5038f7-23e0-4960-96da-33abaf5935ec"},
    {"PERFBOOSTMODE", "be337238-0d82-4146-a960-4f3749d470c7"},
    {"SUB_PCIEXPRESS", "501a4d13-42af-4429-9fd1-a8218c268e20"},
    {"ASPM", "ee12f906-d277-404b-b6da-e5fa1a576df5"},
    {"SUB_DISK", "0012ee47-9041-4b5d-9b77-535fba8b1442"},
    {"DISKIDLE", "6738e2c4-e8a5-4a42-b16a-e040e769756e"},
};

// All that is kept between runs. values also defines which settings exist: main changes entries
// found there and never adds one.
struct Plans {
  std::string active = kHigh;
  std::map<std::string, std::string> names;
  // "plan sub setting" -> {ac, dc}
  std::map<std::string, std::pair<unsigned long, unsigned long>> values;
};

// Makes the folders, parent first, before giving the full name, so a file can be created there on
// the very first run.
std::string path(const char* file) {
  _mkdir("C:\\ProgramData\\VQStandIns");
  _mkdir(kFolder);
  return std::string(kFolder) + "\\" + file;
}

// Changes A to Z only and leaves other bytes alone, so the result doesn't depend on the locale.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// Turns an argument into the form used in the map keys: SCHEME_CURRENT becomes the active plan, an
// alias becomes its GUID, and anything else is lowered and taken as a GUID. It does not check that
// the result exists; the callers do that.
std::string guid_of(const std::string& name, const Plans& plans) {
  if (name == "SCHEME_CURRENT") return plans.active;
  const auto alias = kAliases.find(name);
  return alias != kAliases.end() ? alias->second : lower(name);
}

// The state before any change has been saved. Each plan starts with the same six settings, each
// pair being the mains value and then the battery value, so {80, 100} means 80 on mains and 100 on
// battery.
Plans fresh_pc() {
  Plans plans;
  plans.names = {{kBalanced, "Equilibrado"}, {kHigh, "Alto rendimiento"}, {kSaver, "Economizador"}};
  for (const char* plan : {kBalanced, kHigh, kSaver}) {
    const std::string p = plan;
    plans.values[p + " " + kAliases.at("SUB_PROCESSOR") + " " + kAliases.at("PERFBOOSTMODE")] = {0, 0};
    plans.values[p + " " + kAliases.at("SUB_PCIEXPRESS") + " " + kAliases.at("ASPM")] = {2, 2};
    plans.values[p + " 2a737441-1930-4402-8d77-b2bebba308a3 48e6b7a6-50f5-4782-a5d4-53bb8f07e226"] = {1, 1};
    plans.values[p + " " + kAliases.at("SUB_DISK") + " " + kAliases.at("DISKIDLE")] = {600, 600};
    plans.values[p + " " + kAliases.at("SUB_PROCESSOR") + " " + kAliases.at("PROCTHROTTLEMAX")] = {80, 100};
    plans.values[p + " 19cbb8fa-5279-450e-9fac-8a3d5fedd0c1 12bbebe6-58d6-4636-95bb-3217ef867c1a"] = {3, 3};
  }
  return plans;
}

// Reads the lines save writes, each starting with active, name or value; other lines are skipped.
// Without a file it returns the starting state and writes nothing, so plans.txt first appears with
// the first saved change.
Plans load() {
  std::ifstream in(path("plans.txt"));
  if (!in) return fresh_pc();
  Plans plans;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "active") {
      words >> plans.active;
    } else if (kind == "name") {
      std::string guid, name;
      words >> guid;
      // Takes the rest of the line because plan names can hold spaces: >> would read "Alto
      // rendimiento" as "Alto". std::ws drops the space after the GUID.
      std::getline(words >> std::ws, name);
      plans.names[guid] = name;
    } else if (kind == "value") {
      std::string plan, sub, setting;
      unsigned long ac = 0, dc = 0;
      words >> plan >> sub >> setting >> ac >> dc;
      plans.values[plan + " " + sub + " " + setting] = {ac, dc};
    }
  }
  return plans;
}

// Through a staging file and a rename, as Windows keeps its plans: a powercfg ended part way, with
// the program that started it, leaves the plans as they were.
void save(const Plans& plans) {
  const std::string file = path("plans.txt");
  const std::string staged = file + ".new";
  {
    std::ofstream out(staged, std::ios::trunc);
    out << "active " << plans.active << "\n";
    for (const auto& [guid, name] : plans.names) out << "name " << guid << " " << name << "\n";
    for (const auto& [key, value] : plans.values)
      out << "value " << key << " " << value.first << " " << value.second << "\n";
    // If writing failed, for instance on a full disk, the rename is skipped and plans.txt keeps
    // its earlier content. The enclosing block closes the stream before the move, since Windows
    // won't rename a file that is still open this way.
    if (!out.flush()) return;
  }
  // Without MOVEFILE_REPLACE_EXISTING the move would fail from the second save on, when plans.txt
  // already exists.
  MoveFileExA(staged.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Two ways to turn changes down: the variable must be exactly "refuse", while the first line of
// mode.txt need only begin with it. Any other value of the variable leaves the decision to the
// file.
bool refusing() {
  if (const char* mode = std::getenv("VQ_POWERCFG_STANDIN"); mode && std::string(mode) == "refuse")
    return true;
  std::ifstream in(path("mode.txt"));
  std::string line;
  return std::getline(in, line) && line.rfind("refuse", 0) == 0;
}

// Returns the exit code, so main can print the message and leave in one statement.
int fail(const char* text) {
  std::printf("%s\r\n", text);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Logged before anything is checked, so refused and malformed commands are recorded too, one
  // line per run with the arguments separated by spaces.
  if (FILE* log = std::fopen(path("calls.log").c_str(), "a")) {
    for (int i = 1; i < argc; ++i) std::fprintf(log, "%s%s", i > 1 ? " " : "", argv[i]);
    std::fprintf(log, "\n");
    std::fclose(log);
  }
  if (argc < 2) return fail("Parámetros no válidos.");
  // Only the verb is lowered here, so /LIST works like /list; the other arguments go through
  // guid_of.
  const std::string verb = lower(argv[1]);
  Plans plans = load();
  if (verb == "/getactivescheme") {
    std::printf("GUID del plan de energía: %s  (%s)\r\n", plans.active.c_str(),
                plans.names[plans.active].c_str());
    return 0;
  }
  if (verb == "/list") {
    for (const auto& [guid, name] : plans.names) {
      std::printf("GUID del plan de energía: %s  (%s)%s\r\n", guid.c_str(), name.c_str(),
                  guid == plans.active ? " *" : "");
    }
    return 0;
  }
  // argc counts the program name, so 5 means a plan, a subgroup and a setting were all given. A
  // shorter query falls through to the final error.
  if ((verb == "/q" || verb == "/query") && argc >= 5) {
    const std::string plan = guid_of(argv[2], plans);
    const auto found =
        plans.values.find(plan + " " + guid_of(argv[3], plans) + " " + guid_of(argv[4], plans));
    if (found == plans.values.end())
      return fail("No existe ningún plan de energía, subgrupo ni configuración con ese GUID o alias.");
    std::printf("GUID del plan de energía: %s  (%s)\r\n", plan.c_str(), plans.names[plan].c_str());
    std::printf("  GUID del subgrupo: %s\r\n    GUID de configuración de energía: %s\r\n",
                guid_of(argv[3], plans).c_str(), guid_of(argv[4], plans).c_str());
    std::printf(
        "      Configuración mínima posible: 0x00000000\r\n      Configuración máxima posible: "
        "0x0000ffff\r\n");
    // Printed as eight hex digits: a stored 600 appears as 0x00000258.
    std::printf("    Índice de configuración de corriente alterna actual: 0x%08lx\r\n", found->second.first);
    std::printf("    Índice de configuración de corriente continua actual: 0x%08lx\r\n",
                found->second.second);
    return 0;
  }
  // Placed after the reading verbs, so listing and querying still work while changes are refused.
  // An unknown verb is also answered with the refusal in that mode.
  if (refusing()) return fail("Acceso denegado.");
  if ((verb == "/setacvalueindex" || verb == "/setdcvalueindex") && argc >= 6) {
    const std::string plan = guid_of(argv[2], plans);
    // An unknown plan gets its own message; the lookup below covers an unknown subgroup or
    // setting.
    if (!plans.names.count(plan)) return fail("No existe ningún plan de energía con ese GUID.");
    const std::string key = plan + " " + guid_of(argv[3], plans) + " " + guid_of(argv[4], plans);
    const auto found = plans.values.find(key);
    if (found == plans.values.end())
      return fail("No existe ningún plan de energía, subgrupo ni configuración con ese GUID o alias.");
    // Base 0 accepts decimal and hex alike: "100" and "0x64" both give 100, while a leading zero
    // means octal, so "010" gives 8. The verb then picks which half of the pair is replaced, and
    // the other half keeps its value.
    const unsigned long value = std::strtoul(argv[5], nullptr, 0);
    (verb == "/setacvalueindex" ? found->second.first : found->second.second) = value;
    save(plans);
    return 0;
  }
  if (verb == "/setactive" && argc >= 3) {
    const std::string plan = guid_of(argv[2], plans);
    if (!plans.names.count(plan)) return fail("No existe ningún plan de energía con ese GUID.");
    // Stored as a GUID even when an alias or capitals were typed, so the comparison in /list finds
    // it and marks that plan with an asterisk.
    plans.active = plan;
    save(plans);
    return 0;
  }
  return fail("Parámetros no válidos.");
}
