// A stand-in for the NVIDIA management library: fixed readings of one or two pretend GPUs, a power
// limit kept between runs, and a log of every call.
#include <direct.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Status = std::uint32_t;
// The numbers match NVML's own return codes, so a caller that compares against the values in
// nvml.h reads these results correctly.
constexpr Status kSuccess = 0;
constexpr Status kInvalidArgument = 2;
constexpr Status kNotSupported = 3;
constexpr Status kNotFound = 6;
constexpr Status kInsufficientSize = 7;
constexpr Status kDriverNotLoaded = 9;

constexpr const char* kStateFolder = "C:\\ProgramData\\VQStandIns\\nvml";
// In milliwatts, the unit NVML uses for power, so 200000 is 200 W. It is also what the limit
// getters report until a limit has been stored.
constexpr std::uint32_t kDefaultPowerLimit = 200000;

// A row holds only what differs between cards or is looked up by index; the other readings are
// literals in the exported functions and come out the same for both GPUs.
struct Gpu {
  const char* name;
  std::uint64_t memory_total;
};
// Indexed by the number index_of yields. options() caps the GPU count at 2 to match these two
// rows, so a further row stays unreachable until that cap is raised with it.
constexpr Gpu kGpus[] = {{"NVIDIA GeForce RTX 4070", 12884901888ULL},
                         {"NVIDIA GeForce RTX 3060", 12884901888ULL}};

// The defaults describe a run with the variable unset: one GPU, a working init, per-process
// utilization available and no processes listed.
struct Options {
  unsigned gpus = 1;
  bool fail_init = false;
  bool process_utilization = true;
  std::vector<std::uint32_t> pids;
};

// Parses the comma-separated VQ_NVML_STANDIN afresh on each call, with nothing cached. Unknown
// words are skipped, a repeated gpus= overrides the earlier one, and repeated pids= lists add up.
// For example "gpus=2,pids=12+34" gives two GPUs and the process ids 12 and 34.
Options options() {
  Options parsed;
  const char* text = std::getenv("VQ_NVML_STANDIN");
  std::string all = text != nullptr ? text : "";
  std::size_t start = 0;
  // The test is <= so that an empty string or a trailing comma gives one last empty option, which
  // matches nothing; the missing comma then ends the loop.
  while (start <= all.size()) {
    const std::size_t comma = all.find(',', start);
    const std::string option =
        all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (option.rfind("gpus=", 0) == 0)
      parsed.gpus = static_cast<unsigned>(std::strtoul(option.c_str() + 5, nullptr, 10));
    if (option == "fail=init") parsed.fail_init = true;
    if (option == "no_process_utilization") parsed.process_utilization = false;
    // Ids are joined with '+' because the comma already separates options.
    if (option.rfind("pids=", 0) == 0) {
      const char* cursor = option.c_str() + 5;
      while (*cursor != '\0') {
        char* end = nullptr;
        parsed.pids.push_back(static_cast<std::uint32_t>(std::strtoul(cursor, &end, 10)));
        // strtoul leaves end on the first character that is not part of the number. A '+' is
        // stepped over; at the end of the text the while condition stops the loop; anything else
        // leaves cursor equal to end and breaks out, so "12x34" yields just 12 and cannot loop
        // forever.
        cursor = *end == '+' ? end + 1 : end;
        if (end == cursor && *end != '\0') break;
      }
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Keeps each accepted index inside kGpus. Zero is let through and means a machine with no GPU.
  if (parsed.gpus > 2) parsed.gpus = 2;
  return parsed;
}

// _mkdir creates a single level, so the parent has to come first. Its result is ignored because
// the folders normally exist already after the first call.
std::string state_path(const char* file) {
  _mkdir("C:\\ProgramData\\VQStandIns");
  _mkdir(kStateFolder);
  return std::string(kStateFolder) + "\\" + file;
}

// Opens, appends and closes for each line, so the log is complete up to the last call even if the
// host process is ended abruptly. If the file can't be opened the call goes unlogged and still
// returns its reading.
void log_call(const char* name) {
  if (FILE* log = std::fopen(state_path("calls.log").c_str(), "a")) {
    std::fprintf(log, "%s\n", name);
    std::fclose(log);
  }
}

// Reads back what nvmlDeviceSetPowerManagementLimit wrote. A missing file, or one that doesn't
// start with a number, gives the default. The file name holds no index, so both GPUs share one
// limit.
std::uint32_t stored_power_limit() {
  std::uint32_t limit = kDefaultPowerLimit;
  if (FILE* file = std::fopen(state_path("power_limit.txt").c_str(), "r")) {
    unsigned long value = 0;
    if (std::fscanf(file, "%lu", &value) == 1) limit = static_cast<std::uint32_t>(value);
    std::fclose(file);
  }
  return limit;
}

// A device handle is its index plus one.
void* device_of(unsigned index) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(index) + 1); }
// Undoes device_of and checks the handle: with gpus=2 the values 1 and 2 become indices 0 and 1,
// while null and 3 are refused. The offset of one is what keeps GPU 0 from having a null handle.
// On false, index is left as it was.
bool index_of(void* device, unsigned& index) {
  const auto value = reinterpret_cast<std::uintptr_t>(device);
  if (value == 0 || value > options().gpus) return false;
  index = static_cast<unsigned>(value - 1);
  return true;
}

// Common ending of the getters that return a single number: a bad handle and a null output both
// give kInvalidArgument, and nothing is written in either case.
Status put_u32(void* device, std::uint32_t* out, std::uint32_t value) {
  unsigned index = 0;
  if (!index_of(device, index) || out == nullptr) return kInvalidArgument;
  *out = value;
  return kSuccess;
}

Status copy_text(const char* text, char* buffer, std::uint32_t size) {
  // size counts the terminator, hence <= and not <: "581.57" has 6 characters and needs a buffer
  // of at least 7. Text is never cut short; a small buffer is left untouched.
  if (buffer == nullptr || size <= std::strlen(text)) return kInsufficientSize;
  std::memcpy(buffer, text, std::strlen(text) + 1);
  return kSuccess;
}

// Filled straight into the caller's array, so field order and widths are part of the binary
// interface. Four bytes of padding follow pid to align the 64-bit field.
struct ProcessInfo {
  std::uint32_t pid;
  std::uint64_t used_gpu_memory;
  std::uint32_t gpu_instance_id;
  std::uint32_t compute_instance_id;
};
struct UtilizationSample {
  std::uint32_t pid;
  std::uint64_t time_stamp;
  std::uint32_t sm_util, mem_util, enc_util, dec_util;
};
// 4 + 4 padding + 8 + 4 + 4 = 24, and 4 + 4 padding + 8 + 4 * 4 = 32. A changed size would shift
// each entry after the first in the caller's array, so it stops the build instead.
static_assert(sizeof(ProcessInfo) == 24 && sizeof(UtilizationSample) == 32);

// Time stamp of the newest utilization samples. It lives for as long as the library is loaded, is
// shared by both GPUs, and moves on by 1000 with each successful nvmlDeviceGetProcessUtilization.
std::uint64_t sample_clock = 1000;

}  // namespace

// extern "C" stops C++ name mangling, so a caller that looks functions up by name finds them under
// their NVML names.
#define NVML_EXPORT extern "C" __declspec(dllexport)

// The call is logged before the outcome is chosen, so a failed init shows in the log too. No state
// is kept: the other functions don't check that init ran or succeeded.
NVML_EXPORT Status nvmlInit_v2() {
  log_call("nvmlInit_v2");
  return options().fail_init ? kDriverNotLoaded : kSuccess;
}
NVML_EXPORT Status nvmlShutdown() {
  log_call("nvmlShutdown");
  return kSuccess;
}
// With gpus=0 this succeeds and reports 0; the handle lookup then refuses every index.
NVML_EXPORT Status nvmlDeviceGetCount_v2(std::uint32_t* count) {
  log_call("nvmlDeviceGetCount_v2");
  *count = options().gpus;
  return kSuccess;
}
NVML_EXPORT Status nvmlDeviceGetHandleByIndex_v2(std::uint32_t index, void** device) {
  log_call("nvmlDeviceGetHandleByIndex_v2");
  if (index >= options().gpus) return kInvalidArgument;
  *device = device_of(index);
  return kSuccess;
}
NVML_EXPORT Status nvmlDeviceGetName(void* device, char* buffer, std::uint32_t size) {
  log_call("nvmlDeviceGetName");
  unsigned index = 0;
  if (!index_of(device, index)) return kInvalidArgument;
  return copy_text(kGpus[index].name, buffer, size);
}
NVML_EXPORT Status nvmlSystemGetDriverVersion(char* buffer, std::uint32_t size) {
  log_call("nvmlSystemGetDriverVersion");
  return copy_text("581.57", buffer, size);
}
NVML_EXPORT Status nvmlDeviceGetUtilizationRates(void* device, std::uint32_t* rates) {
  log_call("nvmlDeviceGetUtilizationRates");
  unsigned index = 0;
  if (!index_of(device, index)) return kInvalidArgument;
  rates[0] = 57;
  rates[1] = 31;
  return kSuccess;
}
NVML_EXPORT Status nvmlDeviceGetMemoryInfo(void* device, std::uint64_t* memory) {
  log_call("nvmlDeviceGetMemoryInfo");
  unsigned index = 0;
  if (!index_of(device, index)) return kInvalidArgument;
  // The slots follow NVML's order of total, free, used.
  memory[0] = kGpus[index].memory_total;
  memory[2] = 4294967296ULL;
  // Computed last because it reads the other two slots: 12884901888 - 4294967296 = 8589934592, so
  // free and used always add up to the total.
  memory[1] = memory[0] - memory[2];
  return kSuccess;
}
NVML_EXPORT Status nvmlDeviceGetBAR1MemoryInfo(void* device, std::uint64_t* memory) {
  log_call("nvmlDeviceGetBAR1MemoryInfo");
  unsigned index = 0;
  if (!index_of(device, index)) return kInvalidArgument;
  // Same order of total, free, used; 201326592 + 67108864 = 268435456, so a change to one number
  // needs a matching change to another.
  memory[0] = 268435456ULL;
  memory[1] = 201326592ULL;
  memory[2] = 67108864ULL;
  return kSuccess;
}
NVML_EXPORT Status nvmlDeviceGetTemperature(void* device, int, std::uint32_t* value) {
  log_call("nvmlDeviceGetTemperature");
  return put_u32(device, value, 63);
}
NVML_EXPORT Status nvmlDeviceGetClockInfo(void* device, int clock, std::uint32_t* value) {
  log_call("nvmlDeviceGetClockInfo");
  // Clock type 2 has its own reading and every other type shares the second number. The maximum
  // below splits the same way, and no current clock exceeds its maximum.
  return put_u32(device, value, clock == 2 ? 10501 : 2475);
}
NVML_EXPORT Status nvmlDeviceGetMaxClockInfo(void* device, int clock, std::uint32_t* value) {
  log_call("nvmlDeviceGetMaxClockInfo");
  return put_u32(device, value, clock == 2 ? 10501 : 2805);
}
NVML_EXPORT Status nvmlDeviceGetPowerUsage(void* device, std::uint32_t* value) {
  log_call("nvmlDeviceGetPowerUsage");
  return put_u32(device, value, 142000);
}
NVML_EXPORT Status nvmlDeviceGetEnforcedPowerLimit(void* device, std::uint32_t* value) {
  log_call("nvmlDeviceGetEnforcedPowerLimit");
  // This getter and the next both read the stored limit, so a successful set shows up in the two
  // of them at once, and in later runs too. The default limit stays at its constant.
  return put_u32(device, value, stored_power_limit());
}
NVML_EXPORT Status nvmlDeviceGetPowerManagementLimit(void* device, std::uint32_t* value) {
  log_call("nvmlDeviceGetPowerManagementLimit");
  return put_u32(device, value, stored_power_limit());
}
NVML_EXPORT Status nvmlDeviceGetPowerManagementDefaultLimit(void* device, std::uint32_t* value) {
  log_call("nvmlDeviceGetPowerManagementDefaultLimit");
  return put_u32(device, value, kDefaultPowerLimit);
}
NVML_EXPORT Status nvmlDeviceGetPowerManagementLimitConstraints(void* device, std::uint32_t* low,
                                                                std::uint32_t* high) {
  log_call("nvmlDeviceGetPowerManagementLimitConstraints");
  const Status status = put_u32(device, low, 100000);
  // The second output is tried only if the first was written, so a bad handle or a null low leaves
  // high untouched.
  return status == kSuccess ? put_u32(device, high, 220000) : status;
}
NVML_EXPORT Status nvmlDeviceSetPowerManagementLimit(void* device, std::uint32_t limit) {
  log_call("nvmlDeviceSetPowerManagementLimit");
  unsigned index = 0;
  // The bounds repeat the pair that the constraints getter reports, both ends included, and have
  // to be changed together with it. index is needed only for the handle check.
  if (!index_of(device, index) || limit < 100000 || limit > 220000) return kInvalidArgument;
  // Mode "w" empties the file first, so it holds one number, which stored_power_limit reads back.
  if (FILE* file = std::fopen(state_path("power_limit.txt").c_str(), "w")) {
    std::fprintf(file, "%lu\n", static_cast<unsigned long>(limit));
    std::fclose(file);
  }
  return kSuccess;
}
NVML_EXPORT Status nvmlDeviceGetFanSpeed(void* device, std::uint32_t* value) {
  log_call("nvmlDeviceGetFanSpeed");
  return put_u32(device, value, 45);
}
NVML_EXPORT Status nvmlDeviceGetEncoderUtilization(void* device, std::uint32_t* value,
                                                   std::uint32_t* period) {
  log_call("nvmlDeviceGetEncoderUtilization");
  // Reports an idle encoder along with its sampling period; the decoder function answers in the
  // same way.
  const Status status = put_u32(device, value, 0);
  return status == kSuccess ? put_u32(device, period, 167000) : status;
}
NVML_EXPORT Status nvmlDeviceGetDecoderUtilization(void* device, std::uint32_t* value,
                                                   std::uint32_t* period) {
  log_call("nvmlDeviceGetDecoderUtilization");
  const Status status = put_u32(device, value, 0);
  return status == kSuccess ? put_u32(device, period, 167000) : status;
}
NVML_EXPORT Status nvmlDeviceGetCurrentClocksEventReasons(void* device, std::uint64_t* reasons) {
  log_call("nvmlDeviceGetCurrentClocksEventReasons");
  unsigned index = 0;
  if (!index_of(device, index)) return kInvalidArgument;
  *reasons = 0;
  return kSuccess;
}
NVML_EXPORT Status nvmlDeviceGetCurrPcieLinkWidth(void* device, std::uint32_t* value) {
  log_call("nvmlDeviceGetCurrPcieLinkWidth");
  return put_u32(device, value, 16);
}
NVML_EXPORT Status nvmlDeviceGetMaxPcieLinkWidth(void* device, std::uint32_t* value) {
  log_call("nvmlDeviceGetMaxPcieLinkWidth");
  return put_u32(device, value, 16);
}
NVML_EXPORT Status nvmlDeviceGetCurrPcieLinkGeneration(void* device, std::uint32_t* value) {
  log_call("nvmlDeviceGetCurrPcieLinkGeneration");
  return put_u32(device, value, 4);
}
NVML_EXPORT Status nvmlDeviceGetMaxPcieLinkGeneration(void* device, std::uint32_t* value) {
  log_call("nvmlDeviceGetMaxPcieLinkGeneration");
  return put_u32(device, value, 4);
}
NVML_EXPORT Status nvmlDeviceGetPciInfo_v3(void* device, unsigned char* info) {
  log_call("nvmlDeviceGetPciInfo_v3");
  unsigned index = 0;
  if (!index_of(device, index)) return kInvalidArgument;
  // 68 is the size of NVML's PCI info structure. Clearing all of it leaves its text fields as
  // empty strings and the fields not set below at zero.
  std::memset(info, 0, 68);
  // GPU 0 gets bus 1 and GPU 1 gets bus 2, so a caller can tell the cards apart by bus. The field
  // sits at offset 20, and memcpy is used because a byte pointer promises no alignment.
  const std::uint32_t bus = index + 1;
  std::memcpy(info + 20, &bus, 4);
  return kSuccess;
}
NVML_EXPORT Status nvmlDeviceGetGraphicsRunningProcesses_v3(void* device, std::uint32_t* count,
                                                            ProcessInfo* infos) {
  log_call("nvmlDeviceGetGraphicsRunningProcesses_v3");
  unsigned index = 0;
  if (!index_of(device, index)) return kInvalidArgument;
  // Processes from pids= belong to the first GPU; the second always reports none.
  const std::vector<std::uint32_t> pids = index == 0 ? options().pids : std::vector<std::uint32_t>{};
  // count carries the capacity in and the number of entries out. With two ids and a capacity of 0
  // the caller gets 2 and kInsufficientSize, and can call again with enough room.
  if (*count < pids.size()) {
    *count = static_cast<std::uint32_t>(pids.size());
    return kInsufficientSize;
  }
  // All bits set is NVML's mark for a memory figure that is not available, so it must not be added
  // up as bytes.
  for (std::size_t i = 0; i < pids.size(); ++i) infos[i] = ProcessInfo{pids[i], ~0ULL, 0, 0};
  *count = static_cast<std::uint32_t>(pids.size());
  return kSuccess;
}
// Always an empty list, whatever pids= holds: those ids are reported as graphics processes only.
NVML_EXPORT Status nvmlDeviceGetComputeRunningProcesses_v3(void* device, std::uint32_t* count, ProcessInfo*) {
  log_call("nvmlDeviceGetComputeRunningProcesses_v3");
  unsigned index = 0;
  if (!index_of(device, index)) return kInvalidArgument;
  *count = 0;
  return kSuccess;
}
NVML_EXPORT Status nvmlDeviceGetEncoderSessions(void* device, std::uint32_t* count, void*) {
  log_call("nvmlDeviceGetEncoderSessions");
  unsigned index = 0;
  if (!index_of(device, index)) return kInvalidArgument;
  *count = 0;
  return kSuccess;
}
NVML_EXPORT Status nvmlDeviceGetProcessUtilization(void* device, UtilizationSample* samples,
                                                   std::uint32_t* count, std::uint64_t last_seen) {
  log_call("nvmlDeviceGetProcessUtilization");
  unsigned index = 0;
  // Parsed once here so that the flag and the id list come from the same reading of the variable.
  const Options chosen = options();
  if (!index_of(device, index)) return kInvalidArgument;
  // Comes after the handle check, so a bad handle gives kInvalidArgument even when the feature is
  // switched off.
  if (!chosen.process_utilization) return kNotSupported;
  const std::vector<std::uint32_t> pids = index == 0 ? chosen.pids : std::vector<std::uint32_t>{};
  // sample_clock + 1000 is the stamp the next samples will carry. From a clock of 1000, last_seen
  // 0 yields samples stamped 2000; passing 2000 back then yields 3000. Only a last_seen at or past
  // the coming stamp finds nothing new.
  if (pids.empty() || last_seen >= sample_clock + 1000) return kNotFound;
  // Returns before the clock moves, so asking for the size with a null array uses up no samples.
  if (samples == nullptr || *count < pids.size()) {
    *count = static_cast<std::uint32_t>(pids.size());
    return kInsufficientSize;
  }
  // Advanced once per call and not per process, so the entries of one answer share a stamp.
  sample_clock += 1000;
  for (std::size_t i = 0; i < pids.size(); ++i)
    samples[i] = UtilizationSample{pids[i], sample_clock, 40, 20, 0, 0};
  *count = static_cast<std::uint32_t>(pids.size());
  return kSuccess;
}
