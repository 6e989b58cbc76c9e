/*
 * Lists processes, reads and changes single ones by id, and finds the browser processes and
 * windows that belong to a profile folder. The short list comes from a snapshot; the detailed one
 * from a kernel buffer that is queried with growing sizes and then parsed by fixed offsets. A
 * profile search goes from list entry to executable name to command line, where the folder is
 * compared in one normalised form. Functions for a single process open it with the access they
 * need and hold the handle for that call only.
 */
#include "core/processes.h"

#include <windows.h>
// These need the types of windows.h.
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/unicode.h"
#include "core/wide.h"

namespace vq::core {
namespace {

// Holds for a 64-bit build, which the record offsets below need as well.
static_assert(sizeof(PROCESSENTRY32W) == 568);

constexpr std::uint32_t kSystemProcessInformation = 5;
constexpr std::size_t kProcessListStartSize = 524288;
constexpr std::size_t kBufferGrowth = 65536;
constexpr int kMaxQueryCalls = 6;
constexpr std::size_t kReservedRows = 400;

// SYSTEM_PROCESS_INFORMATION and SYSTEM_THREADS as the kernel lays them out on x64.
constexpr std::size_t kRecordSize = 256;
// A process's thread records follow its own record directly, one after another.
constexpr std::size_t kThreadRecordSize = 80;
constexpr std::size_t kNextEntryOffset = 0;
constexpr std::size_t kNumberOfThreads = 4;
constexpr std::size_t kCreateTime = 32;
constexpr std::size_t kUserTime = 40;
constexpr std::size_t kKernelTime = 48;
constexpr std::size_t kImageNameLength = 56;
constexpr std::size_t kImageNameBuffer = 64;
// Process and thread ids are pointer-sized in these records, so they are read as 64 bits and then
// narrowed.
constexpr std::size_t kUniqueProcessId = 80;
constexpr std::size_t kInheritedFromUniqueProcessId = 88;
constexpr std::size_t kWorkingSetSize = 144;
constexpr std::size_t kPagefileUsage = 184;
constexpr std::size_t kReadTransferCount = 232;
constexpr std::size_t kWriteTransferCount = 240;
// Counted from the start of a thread record, unlike the offsets above, which are within a process
// record.
constexpr std::size_t kThreadUniqueThread = 48;

constexpr ULONG kProcessCommandLineInformation = 60;
constexpr ULONG kCommandLineStartSize = 8192;

// Copies the bytes out, so the value may lie at any alignment. The caller must have checked that
// the offset is inside the buffer.
template <class T>
T read_at(const unsigned char* data, std::size_t offset) {
  T value;
  std::memcpy(&value, data + offset, sizeof value);
  return value;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  // Compared before adding, because an unsigned sum would wrap to a small number instead of
  // overflowing visibly.
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                           : a + b;
}

// Full Unicode lower-casing, as the comparisons of profile folders and executable names need.
std::string lower(std::string_view text) { return base::to_lower_utf8(text); }

}  // namespace

std::vector<ProcEntry> list_processes() {
  std::vector<ProcEntry> list;
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return list;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  if (!Process32FirstW(snapshot.get(), &entry)) return list;
  do {
    list.push_back({from_wide_buffer(entry.szExeFile, MAX_PATH), entry.th32ProcessID});
  } while (Process32NextW(snapshot.get(), &entry));
  return list;
}

void SystemPagesRelease::operator()(std::uint64_t* pages) const noexcept {
  // MEM_RELEASE demands a size of 0 and frees the whole reservation.
  VirtualFree(pages, 0, MEM_RELEASE);
}

// The needed size is not known ahead and can grow between calls as processes start, so each round
// tries a larger buffer. Nothing comes back when memory runs out or when all kMaxQueryCalls rounds
// fail.
std::optional<SystemInformation> query_system_information(std::uint32_t info_class, std::size_t start_size) {
  std::size_t size = std::max<std::size_t>(start_size, 8);
  for (int call = 0; call < kMaxQueryCalls; ++call) {
    SystemInformation info;
    info.storage.reset(
        static_cast<std::uint64_t*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)));
    if (!info.storage) return std::nullopt;
    ULONG returned = 0;
    const NTSTATUS status = NtQuerySystemInformation(static_cast<SYSTEM_INFORMATION_CLASS>(info_class),
                                                     info.storage.get(), static_cast<ULONG>(size), &returned);
    if (status >= 0) {
      // Kept between 1 and the buffer's size, so a success never has a length of 0 or one that
      // reaches past the pages.
      info.length = std::min<std::size_t>(returned == 0 ? 1 : returned, size);
      return info;
    }
    // From 524288 the next size is 1048576 + 65536 = 1114112, or more when the kernel asked for
    // more. The surplus leaves room for processes that start before the next call.
    size = std::max<std::size_t>(size * 2, returned) + kBufferGrowth;
  }
  return std::nullopt;
}

// Walks a chain in which each record holds the distance to the next. The data must still lie where
// the kernel wrote it, because the name pointers in it are absolute addresses; a copy of the
// buffer would lose the names.
std::vector<ProcInfo> parse_process_records(const unsigned char* data, std::size_t length,
                                            std::optional<std::uint32_t> threads_of) {
  std::vector<ProcInfo> rows;
  rows.reserve(kReservedRows);
  if (length < kRecordSize) return rows;
  const auto inside = [&](std::uintptr_t address, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Testing `bytes <= length` first keeps the subtraction from wrapping. With a length of 1000,
    // a name of 20 bytes at 990 is refused, since 990 is more than 980.
    return address >= start && bytes <= length && address - start <= length - bytes;
  };
  std::size_t offset = 0;
  for (;;) {
    const unsigned char* record = data + offset;
    ProcInfo row;
    row.thread_count = read_at<std::uint32_t>(record, kNumberOfThreads);
    row.create_time = read_at<std::int64_t>(record, kCreateTime);
    const std::int64_t cpu =
        read_at<std::int64_t>(record, kUserTime) + read_at<std::int64_t>(record, kKernelTime);
    // User and kernel time together; a negative sum counts as 0 rather than turning into a huge
    // unsigned number.
    row.cpu_time = cpu < 1 ? 0 : static_cast<std::uint64_t>(cpu);
    row.pid = static_cast<std::uint32_t>(read_at<std::uint64_t>(record, kUniqueProcessId));
    row.parent_pid =
        static_cast<std::uint32_t>(read_at<std::uint64_t>(record, kInheritedFromUniqueProcessId));
    row.working_set = read_at<std::uint64_t>(record, kWorkingSetSize);
    row.private_bytes = read_at<std::uint64_t>(record, kPagefileUsage);
    row.io_bytes = saturating_add(read_at<std::uint64_t>(record, kReadTransferCount),
                                  read_at<std::uint64_t>(record, kWriteTransferCount));
    const auto name_bytes = read_at<std::uint16_t>(record, kImageNameLength);
    const auto name_address = read_at<std::uintptr_t>(record, kImageNameBuffer);
    if (name_bytes > 0 && name_address != 0) {
      // A name that points outside the buffer is left empty, and the row is still listed. The
      // length is in bytes, two for each character.
      if (inside(name_address, name_bytes)) {
        std::wstring name(name_bytes / 2, L'\0');
        std::memcpy(name.data(), reinterpret_cast<const void*>(name_address), name.size() * sizeof(wchar_t));
        row.name = from_wide(name);
      }
    } else if (row.pid == 0) {
      // The kernel's record for process 0 carries no name.
      row.name = "System Idle Process";
    }
    // Threads are collected for the one requested process only; the other rows keep an empty list
    // beside their count.
    if (threads_of && *threads_of == row.pid) {
      for (std::uint32_t i = 0; i < row.thread_count; ++i) {
        const std::size_t at = offset + kRecordSize + i * kThreadRecordSize;
        // Stops at the last record that fits whole, so the list can be shorter than thread_count,
        // which keeps the kernel's figure.
        if (at + kThreadRecordSize > length) break;
        row.threads.push_back(
            static_cast<std::uint32_t>(read_at<std::uint64_t>(data + at, kThreadUniqueThread)));
      }
    }
    rows.push_back(std::move(row));
    const auto next = read_at<std::uint32_t>(record, kNextEntryOffset);
    // A distance of 0 marks the last record. The other tests end the walk before a record that
    // would not fit whole, so the reads at the top of the loop stay inside the buffer.
    if (next == 0 || offset + next > length || length - (offset + next) < kRecordSize) break;
    offset += next;
  }
  return rows;
}

std::vector<ProcInfo> list_processes_detailed(std::optional<std::uint32_t> threads_of) {
  const auto info = query_system_information(kSystemProcessInformation, kProcessListStartSize);
  if (!info) return {};
  // `info` must outlive the parsing, since the names are read through pointers into its pages.
  return parse_process_records(info->data(), info->length, threads_of);
}

UniqueHandle open_process(std::uint32_t pid, ProcessAccess access) {
  return UniqueHandle(OpenProcess(static_cast<DWORD>(access), FALSE, pid));
}

namespace {

// Systems without the command-line class (Windows before 8.1, and Wine) answer STATUS_INVALID_INFO_CLASS;
// there the command line is read from the process's parameters block, as debuggers do.
constexpr NTSTATUS kStatusInvalidInfoClass = static_cast<NTSTATUS>(0xC0000003);
// Offsets in the 64-bit layout of the process environment block and of its parameters block.
constexpr std::size_t kPebProcessParameters = 0x20;
constexpr std::size_t kParametersCommandLine = 0x70;

// Follows three links: the environment block gives the parameters block, that gives a string
// descriptor, and the descriptor gives the text. The addresses belong to the other process, so
// each step goes through ReadProcessMemory instead of a dereference.
std::optional<std::string> command_line_from_parameters(std::uint32_t pid) {
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, pid));
  if (!process) return std::nullopt;
  PROCESS_BASIC_INFORMATION basic{};
  if (NtQueryInformationProcess(process.get(), ProcessBasicInformation, &basic, sizeof basic, nullptr) < 0 ||
      basic.PebBaseAddress == nullptr) {
    return std::nullopt;
  }
  const auto read = [&](std::uintptr_t address, void* out, std::size_t size) {
    SIZE_T done = 0;
    // A partial read counts as a failure, so half-filled pointers are never followed.
    return ReadProcessMemory(process.get(), reinterpret_cast<const void*>(address), out, size, &done) &&
           done == size;
  };
  std::uintptr_t parameters = 0;
  UNICODE_STRING text{};
  if (!read(reinterpret_cast<std::uintptr_t>(basic.PebBaseAddress) + kPebProcessParameters, &parameters,
            sizeof parameters) ||
      parameters == 0 || !read(parameters + kParametersCommandLine, &text, sizeof text) ||
      text.Buffer == nullptr || text.Length == 0) {
    return std::nullopt;
  }
  std::wstring units(text.Length / 2, L'\0');
  if (!read(reinterpret_cast<std::uintptr_t>(text.Buffer), units.data(), units.size() * sizeof(wchar_t))) {
    return std::nullopt;
  }
  return from_wide(units);
}

}  // namespace

std::optional<std::string> process_command_line(std::uint32_t pid) {
  const UniqueHandle process = open_process(pid, ProcessAccess::query_limited);
  if (!process) return std::nullopt;
  const auto command_line_class = static_cast<PROCESSINFOCLASS>(kProcessCommandLineInformation);
  // 64-bit elements align the buffer for the UNICODE_STRING at its start; 8192 bytes are 1024 of
  // them.
  std::vector<std::uint64_t> buffer(kCommandLineStartSize / 8, 0);
  ULONG returned = 0;
  NTSTATUS status = NtQueryInformationProcess(process.get(), command_line_class, buffer.data(),
                                              kCommandLineStartSize, &returned);
  if (status == kStatusInvalidInfoClass) return command_line_from_parameters(pid);
  if (status < 0) {
    // Only a request for more room is worth a second call; any other failure would repeat itself.
    if (returned <= kCommandLineStartSize) return std::nullopt;
    // Rounded up to whole elements: 8193 bytes need 1025.
    buffer.assign((returned + 7) / 8, 0);
    status = NtQueryInformationProcess(process.get(), command_line_class, buffer.data(), returned, &returned);
    if (status < 0) return std::nullopt;
  }
  UNICODE_STRING text;
  // The kernel puts the descriptor first and its text behind it in the same buffer, so the pointer
  // is good only while `buffer` lives. Length is in bytes, hence the halving.
  std::memcpy(&text, buffer.data(), sizeof text);
  if (text.Buffer == nullptr || text.Length == 0) return std::nullopt;
  return from_wide(std::wstring_view(text.Buffer, text.Length / 2));
}

std::optional<std::string> process_image_path(std::uint32_t pid) {
  const UniqueHandle process = open_process(pid, ProcessAccess::query_limited);
  if (!process) return std::nullopt;
  wchar_t path[1024] = {};
  // Goes in as the capacity and comes back as the length without the terminator. A path that does
  // not fit gives nothing.
  DWORD units = 1024;
  if (!QueryFullProcessImageNameW(process.get(), 0, path, &units)) return std::nullopt;
  return from_wide(std::wstring_view(path, units));
}

bool is_process_alive(std::uint32_t pid) {
  const UniqueHandle process = open_process(pid, ProcessAccess::query_limited);
  DWORD code = 0;
  // An ended process can still be opened while someone holds a handle to it, so the exit code is
  // asked as well. A process that does not open counts as not alive.
  return process && GetExitCodeProcess(process.get(), &code) && code == STILL_ACTIVE;
}

void kill_process(std::uint32_t pid) {
  const UniqueHandle process = open_process(pid, ProcessAccess::terminate);
  // Termination is only started here: the call does not wait, so the process may still exist for a
  // moment afterwards.
  if (process) TerminateProcess(process.get(), 0);
}

bool set_process_affinity(std::uint32_t pid, std::uint64_t mask) {
  // An empty mask would leave the process no processor to run on.
  if (mask == 0) return false;
  const UniqueHandle process = open_process(pid, ProcessAccess::set_information);
  return process && SetProcessAffinityMask(process.get(), static_cast<DWORD_PTR>(mask));
}

void set_process_eco(std::uint32_t pid, bool throttle) {
  const UniqueHandle process = open_process(pid, ProcessAccess::set_information);
  if (!process) return;
  // The lower priority is set in both cases; `throttle` only adds the power setting to it.
  SetPriorityClass(process.get(), BELOW_NORMAL_PRIORITY_CLASS);
  if (!throttle) return;
  // Looked up at run time: older systems (and Wine) may lack it.
  using SetProcessInformationFn = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);
  const auto set = reinterpret_cast<SetProcessInformationFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetProcessInformation")));
  if (set == nullptr) return;
  PROCESS_POWER_THROTTLING_STATE state{};
  state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
  state.ControlMask = PROCESS_POWER_THROTTLING_EXECUTION_SPEED;
  state.StateMask = PROCESS_POWER_THROTTLING_EXECUTION_SPEED;
  set(process.get(), ProcessPowerThrottling, &state, sizeof state);
}

std::string normalize_profile_dir(std::string_view folder) {
  while (folder.starts_with('"')) folder.remove_prefix(1);
  while (folder.ends_with('"')) folder.remove_suffix(1);
  while (folder.ends_with('\\')) folder.remove_suffix(1);
  std::string text(folder);
  std::replace(text.begin(), text.end(), '/', '\\');
  return lower(text);
}

// Returns the folder in lower case, because the whole command line is lowered before the search so
// that the option is found in any case.
std::optional<std::string> user_data_dir_of(std::string_view command_line) {
  constexpr char kOption[] = "--user-data-dir=";
  const std::string text = lower(command_line);
  const std::size_t at = text.find(kOption, 0, sizeof kOption - 1);
  if (at == std::string::npos) return std::nullopt;
  std::string_view value = std::string_view(text).substr(at + sizeof kOption - 1);
  if (value.starts_with('"')) {
    // Without a closing quote the rest of the line is taken.
    const auto closing = std::find(value.begin() + 1, value.end(), '"');
    return std::string(value.begin() + 1, closing);
  }
  // An unquoted folder may contain spaces, so it ends at the next option and not at the first
  // space: "--user-data-dir=C:\My Data --type=gpu" gives "c:\my data". With no further option it
  // runs to the end.
  return std::string(value.substr(0, value.find(" --")));
}

bool is_profile_command_line(std::string_view command_line, std::string_view normalized_profile,
                             bool main_only) {
  const auto folder = user_data_dir_of(command_line);
  // `normalized_profile` must already have gone through normalize_profile_dir; only the folder
  // from the command line is normalised here.
  if (!folder || normalize_profile_dir(*folder) != normalized_profile) return false;
  // A browser's helper processes carry --type= on their command line and its main process does
  // not.
  return !main_only || lower(command_line).find("--type=") == std::string::npos;
}

// Finds one match per call, so a caller can stop early or resume with the same cursor on the same
// list.
std::optional<std::uint32_t> next_profile_browser_pid(std::span<const ProcEntry> list, std::size_t& cursor,
                                                      std::span<const std::string_view> executables,
                                                      std::string_view normalized_profile, bool main_only,
                                                      const CommandLineReader& read_command_line) {
  while (cursor < list.size()) {
    // The cursor moves on before any test, so the next call starts after the entry returned by
    // this one.
    const ProcEntry& entry = list[cursor++];
    const std::string name = lower(entry.name);
    // The cheap name test comes first and spares reading the command line of unrelated processes.
    // Names in `executables` must be lower case to match.
    if (std::find(executables.begin(), executables.end(), name) == executables.end()) continue;
    const auto command_line = read_command_line(entry.pid);
    if (command_line && is_profile_command_line(*command_line, normalized_profile, main_only))
      return entry.pid;
  }
  return std::nullopt;
}

std::vector<std::uint32_t> profile_browser_pids(std::span<const ProcEntry> list,
                                                std::string_view normalized_profile, bool main_only) {
  std::vector<std::uint32_t> pids;
  std::size_t cursor = 0;
  // The shared cursor carries the search through the list until a call finds nothing more.
  while (auto pid =
             next_profile_browser_pid(list, cursor, kBrowserExecutables, normalized_profile, main_only)) {
    pids.push_back(*pid);
  }
  return pids;
}

namespace {

struct WindowSearch {
  HWND found = nullptr;
  std::wstring prefix;
  // Points at the caller's own optional, which outlives the enumeration.
  const std::optional<std::vector<std::uint32_t>>* pids = nullptr;
};

// Returning TRUE passes on to the next window and FALSE ends the enumeration, so the first window
// that meets all the tests wins.
BOOL CALLBACK match_browser_window_proc(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<WindowSearch*>(parameter);
  wchar_t class_name[64] = {};
  GetClassNameW(window, class_name, 64);
  // Compares the first 16 characters only, so that class names with a suffix, such as
  // Chrome_WidgetWin_1, match too.
  if (std::wstring_view(class_name).substr(0, 16) != L"Chrome_WidgetWin") return TRUE;
  wchar_t title[256] = {};
  const int length = GetWindowTextW(window, title, 256);
  if (length < 0 || static_cast<std::size_t>(length) < search.prefix.size() ||
      std::wstring_view(title, search.prefix.size()) != search.prefix) {
    return TRUE;
  }
  // No list accepts a window of any process, while an empty list accepts none.
  if (*search.pids) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    const auto& pids = **search.pids;
    if (std::find(pids.begin(), pids.end(), pid) == pids.end()) return TRUE;
  }
  search.found = window;
  return FALSE;
}

}  // namespace

std::optional<WindowHandle> find_browser_window(std::string_view title_prefix,
                                                const std::optional<std::vector<std::uint32_t>>& pids) {
  WindowSearch search{nullptr, to_wide(title_prefix), &pids};
  // The title buffer holds 255 characters and a terminator, so a longer prefix could never match.
  if (search.prefix.size() > 255) return std::nullopt;
  // The callback runs before EnumWindows returns, so passing the address of a local is sound. The
  // call's own result is not used: it is FALSE after a match as well as after a failure, and
  // `found` tells them apart.
  EnumWindows(match_browser_window_proc, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return std::nullopt;
  return static_cast<WindowHandle>(search.found);
}

}  // namespace vq::core
