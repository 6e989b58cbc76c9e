// A stand-in for the performance-counter library: processor counters with fixed values and GPU
// counters with the instances of a game on a discrete GPU beside a browser on an integrated one.
#include <direct.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using Status = std::int32_t;
// PDH status codes are signed 32-bit values. The codes written in hex have the top bit set, so the
// cast makes them negative.
constexpr Status kSuccess = 0;
constexpr auto kMoreData = static_cast<Status>(0x800007D2);
constexpr auto kNoObject = static_cast<Status>(0xC0000BB8);
constexpr auto kInvalidHandle = static_cast<Status>(0xC0000BBC);
constexpr auto kInvalidArgument = static_cast<Status>(0xC0000BBD);
// Status of an individual value, apart from the status a function returns; every value handed out
// here carries it.
constexpr std::uint32_t kValidData = 0;

constexpr const char* kStateFolder = "C:\\ProgramData\\VQStandIns\\pdh";

// Creates the parent folder before the child, since _mkdir makes one level at a time, then appends
// one line and closes, so each line is on disk before the call goes on.
void log_call(const char* name) {
  _mkdir("C:\\ProgramData\\VQStandIns");
  _mkdir(kStateFolder);
  if (FILE* log = std::fopen((std::string(kStateFolder) + "\\calls.log").c_str(), "a")) {
    std::fprintf(log, "%s\n", name);
    std::fclose(log);
  }
}

// The two process ids go into the GPU instance names. The switches take effect when a counter is
// added: a counter that already exists keeps giving values.
struct Options {
  unsigned game = 4100;
  unsigned browser = 4200;
  bool gpu = true;
  bool cpu = true;
};

// Reads VQ_PDH_STANDIN on each call. "game=77,no_cpu" gives game 77, leaves browser at 4200 and
// turns the processor counters off. Unknown words are ignored, and a number that can't be parsed
// becomes 0.
Options options() {
  Options parsed;
  const char* text = std::getenv("VQ_PDH_STANDIN");
  const std::string all = text != nullptr ? text : "";
  std::size_t start = 0;
  while (start <= all.size()) {
    const std::size_t comma = all.find(',', start);
    const std::string option =
        all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (option.rfind("game=", 0) == 0)
      parsed.game = static_cast<unsigned>(std::strtoul(option.c_str() + 5, nullptr, 10));
    if (option.rfind("browser=", 0) == 0) {
      parsed.browser = static_cast<unsigned>(std::strtoul(option.c_str() + 8, nullptr, 10));
    }
    if (option == "no_gpu") parsed.gpu = false;
    if (option == "no_cpu") parsed.cpu = false;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parsed;
}

// Links a counter path to its readings: kKnown maps the path to a kind when the counter is added,
// and instances_of maps the kind to values when it is read.
enum class Kind {
  processor_utility,
  processor_performance,
  gpu_engine,
  gpu_adapter_memory,
  gpu_process_memory
};

struct Known {
  const wchar_t* path;
  Kind kind;
  bool is_gpu;
};
// Paths are compared whole and case-sensitively, wildcard included, so a path naming one
// particular GPU instance is not found. is_gpu decides which of the two switches governs the row.
constexpr Known kKnown[] = {
    {L"\\Processor Information(_Total)\\% Processor Utility", Kind::processor_utility, false},
    {L"\\Processor Information(_Total)\\% Processor Performance", Kind::processor_performance, false},
    {L"\\GPU Engine(*)\\Utilization Percentage", Kind::gpu_engine, true},
    {L"\\GPU Adapter Memory(*)\\Dedicated Usage", Kind::gpu_adapter_memory, true},
    {L"\\GPU Process Memory(*)\\Dedicated Usage", Kind::gpu_process_memory, true},
};

// The handle given to callers points to one of these. It stores no reading, because values are
// produced afresh on each read.
struct Counter {
  Kind kind;
};
// Owns its counters through raw pointers, which PdhCloseQuery deletes.
struct Query {
  std::vector<Counter*> counters;
  unsigned samples = 0;
};

struct Instance {
  std::wstring name;
  double value;
};

// The same adapter text appears in the engine, adapter memory and process memory names, which lets
// a caller match a process to the adapter it runs on. Changing it in one place only would break
// that match.
constexpr const wchar_t* kDiscrete = L"luid_0x00000000_0x0000D1A2";
constexpr const wchar_t* kIntegrated = L"luid_0x00000000_0x00001111";

// Builds names such as pid_4100_luid_0x00000000_0x0000D1A2_phys_0_eng_0_engtype_3D. %ls states
// that the argument is a wide string, whichever meaning the C library gives to %s in wide formats.
std::wstring engine(unsigned pid, const wchar_t* luid, int eng, const wchar_t* type) {
  wchar_t name[160];
  std::swprintf(name, 160, L"pid_%u_%ls_phys_0_eng_%d_engtype_%ls", pid, luid, eng, type);
  return name;
}

std::wstring process_memory(unsigned pid, const wchar_t* luid) {
  wchar_t name[120];
  std::swprintf(name, 120, L"pid_%u_%ls_phys_0", pid, luid);
  return name;
}

// The single source of readings for both formatted-value functions. Processor kinds give exactly
// one instance and GPU kinds several, and PdhGetFormattedCounterValue relies on that difference.
std::vector<Instance> instances_of(Kind kind) {
  const Options chosen = options();
  switch (kind) {
    case Kind::gpu_engine:
      return {{engine(chosen.game, kDiscrete, 0, L"3D"), 62.0},
              {engine(chosen.game, kDiscrete, 1, L"Copy"), 3.0},
              {engine(chosen.game, kDiscrete, 4, L"VideoEncode"), 12.0},
              {engine(chosen.browser, kIntegrated, 0, L"3D"), 8.0},
              {engine(chosen.browser, kIntegrated, 2, L"VideoDecode"), 0.0}};
    case Kind::gpu_adapter_memory:
      return {{std::wstring(kDiscrete) + L"_phys_0", 3e9}, {std::wstring(kIntegrated) + L"_phys_0", 1e8}};
    case Kind::gpu_process_memory:
      return {{process_memory(chosen.game, kDiscrete), 2.5e9},
              {process_memory(chosen.browser, kIntegrated), 67108864.0}};
    case Kind::processor_utility:
      return {{L"_Total", 23.5}};
    case Kind::processor_performance:
      return {{L"_Total", 104.0}};
  }
  // Reached only if kind holds none of the listed values; an empty list then reads as a counter
  // without instances.
  return {};
}

// Written straight into the caller's buffer, so the layout must match PDH's own item structure.
// The explicit padding puts value on an 8-byte boundary.
struct ItemW {
  wchar_t* name;
  std::uint32_t status;
  std::uint32_t padding;
  double value;
};
static_assert(sizeof(ItemW) == 24);

struct ValueW {
  std::uint32_t status;
  std::uint32_t padding;
  double value;
};
static_assert(sizeof(ValueW) == 16);

}  // namespace

#define PDH_EXPORT extern "C" __declspec(dllexport)

// The caller receives ownership and has to hand the query to PdhCloseQuery, which frees it
// together with its counters.
PDH_EXPORT Status PdhOpenQueryW(const wchar_t*, std::uintptr_t, void** query) {
  log_call("PdhOpenQueryW");
  if (query == nullptr) return kInvalidArgument;
  *query = new Query();
  return kSuccess;
}

PDH_EXPORT Status PdhAddEnglishCounterW(void* query, const wchar_t* path, std::uintptr_t, void** counter) {
  log_call("PdhAddEnglishCounterW");
  if (query == nullptr || path == nullptr || counter == nullptr) return kInvalidArgument;
  const Options chosen = options();
  for (const Known& known : kKnown) {
    if (std::wcscmp(known.path, path) != 0) continue;
    // A group switched off gives the same status as a path not in the table, as on a PC where
    // those counters don't exist.
    if (known.is_gpu ? !chosen.gpu : !chosen.cpu) return kNoObject;
    auto* added = new Counter{known.kind};
    // The query keeps the pointer for cleanup while the caller uses it as a handle, so the handle
    // is valid only until the query is closed.
    static_cast<Query*>(query)->counters.push_back(added);
    *counter = added;
    return kSuccess;
  }
  return kNoObject;
}

// Readings don't depend on collection: the values are fixed, and a counter can be read before the
// first collect.
PDH_EXPORT Status PdhCollectQueryData(void* query) {
  log_call("PdhCollectQueryData");
  if (query == nullptr) return kInvalidHandle;
  ++static_cast<Query*>(query)->samples;
  return kSuccess;
}

PDH_EXPORT Status PdhGetFormattedCounterValue(void* counter, std::uint32_t, std::uint32_t* type,
                                              ValueW* value) {
  log_call("PdhGetFormattedCounterValue");
  if (counter == nullptr || value == nullptr) return kInvalidArgument;
  const std::vector<Instance> instances = instances_of(static_cast<Counter*>(counter)->kind);
  // Suits counters with a single instance. A GPU engine counter has five, so it is refused here
  // and has to be read through PdhGetFormattedCounterArrayW.
  if (instances.size() != 1) return kInvalidArgument;
  if (type != nullptr) *type = 0;
  *value = ValueW{kValidData, 0, instances.front().value};
  return kSuccess;
}

PDH_EXPORT Status PdhGetFormattedCounterArrayW(void* counter, std::uint32_t, std::uint32_t* size,
                                               std::uint32_t* count, ItemW* items) {
  log_call("PdhGetFormattedCounterArrayW");
  if (counter == nullptr || size == nullptr || count == nullptr) return kInvalidArgument;
  const std::vector<Instance> instances = instances_of(static_cast<Counter*>(counter)->kind);
  // Items and their names share one buffer, so both are counted, terminators included. The
  // processor utility counter needs 24 + (6 + 1) * 2 = 38 bytes for its one item named _Total.
  std::size_t needed = instances.size() * sizeof(ItemW);
  for (const Instance& instance : instances) needed += (instance.name.size() + 1) * sizeof(wchar_t);
  *count = static_cast<std::uint32_t>(instances.size());
  // The usual two-step call: the first, with no buffer or too small a one, gets the size in bytes
  // and kMoreData; the second passes a buffer of that size. count is already set in both cases.
  if (items == nullptr || *size < needed) {
    *size = static_cast<std::uint32_t>(needed);
    return kMoreData;
  }
  // The text area starts right after the last item. The name pointers lead into the caller's own
  // buffer, so they stay valid as long as it does and need no freeing.
  auto* names = reinterpret_cast<wchar_t*>(items + instances.size());
  for (std::size_t i = 0; i < instances.size(); ++i) {
    std::memcpy(names, instances[i].name.c_str(), (instances[i].name.size() + 1) * sizeof(wchar_t));
    items[i] = ItemW{names, kValidData, 0, instances[i].value};
    // Steps over the terminator as well, or the next name would overwrite it and the two would run
    // together.
    names += instances[i].name.size() + 1;
  }
  *size = static_cast<std::uint32_t>(needed);
  return kSuccess;
}

PDH_EXPORT Status PdhCloseQuery(void* query) {
  log_call("PdhCloseQuery");
  auto* open = static_cast<Query*>(query);
  if (open == nullptr) return kInvalidHandle;
  // The vector holds plain pointers, so deleting the query alone would leak the counters.
  // Afterwards the query handle and every counter handle from it are invalid.
  for (Counter* counter : open->counters) delete counter;
  delete open;
  return kSuccess;
}
