/*
 * Runs a real-time ETW session on the kernel's network provider and passes its events to the
 * process-wide totals. A start replaces any session of the same name, enables the provider, opens
 * a consumer and hands its trace handle to a detached thread that blocks in ProcessTrace. A step
 * that fails undoes the earlier ones and leaves a short error text. Stopping goes by session name
 * alone; it lets ProcessTrace return, after which the thread closes its handle and clears the
 * running flag.
 */
#include <windows.h>
// windows.h first
#include <evntcons.h>
#include <evntrace.h>

#include <array>
#include <vector>

#include "core/thread.h"
#include "sys/net_trace.h"

namespace vq::sys {
namespace {

constexpr wchar_t kSessionName[] = L"VQControl-Net";
// The properties block and, after it, room for the session name.
constexpr ULONG kPropertiesSize = 2168;
// The session name is placed at this offset, right behind the structure: 2168 - 120 leaves 2048
// bytes, or 1024 UTF-16 units. The assertion ties the offset to the structure's real size.
constexpr ULONG kPropertiesHeader = 120;
static_assert(sizeof(EVENT_TRACE_PROPERTIES) == kPropertiesHeader);

// Microsoft-Windows-Kernel-Network.
constexpr GUID kNetworkProvider{0x7DD42A49, 0x5329, 0x4832, {0x8D, 0xFD, 0x43, 0xD9, 0x79, 0x15, 0x3A, 0x88}};
constexpr UCHAR kLevelInformation = 4;
constexpr ULONGLONG kIpv4AndIpv6 = 0x30;
constexpr ULONG kEventIdFilter = 0x80000200;  // EVENT_FILTER_TYPE_EVENT_ID
constexpr ULONG kRealTimeEventRecords = PROCESS_TRACE_MODE_REAL_TIME | PROCESS_TRACE_MODE_EVENT_RECORD;

// Keep the listed ids: TCP and UDP data over IPv4 and IPv6, sent and received.
constexpr std::array<std::uint8_t, 20> kEventIdFilterData{1,  0, 8,  0, 42, 0, 58, 0, 43, 0,
                                                          59, 0, 10, 0, 26, 0, 11, 0, 27, 0};

// Storage in 64-bit words keeps the block aligned for its 8-byte fields; 2168 / 8 + 1 is 272
// words, slightly more than needed. The pointer from get() is good only while this object lives.
struct Properties {
  std::vector<std::uint64_t> storage = std::vector<std::uint64_t>(kPropertiesSize / 8 + 1, 0);
  EVENT_TRACE_PROPERTIES* get() { return reinterpret_cast<EVENT_TRACE_PROPERTIES*>(storage.data()); }
};

Properties session_properties() {
  Properties properties;
  EVENT_TRACE_PROPERTIES* block = properties.get();
  block->Wnode.BufferSize = kPropertiesSize;
  block->Wnode.ClientContext = 1;  // performance-counter time stamps
  block->Wnode.Flags = WNODE_FLAG_TRACED_GUID;
  // Sizes are in KB and the flush timer in seconds: partly filled buffers are delivered every
  // second, so light traffic does not wait for 64 KB to collect.
  block->BufferSize = 64;
  block->MinimumBuffers = 4;
  block->MaximumBuffers = 16;
  block->LogFileMode = EVENT_TRACE_REAL_TIME_MODE;
  block->FlushTimer = 1;
  block->LoggerNameOffset = kPropertiesHeader;
  return properties;
}

// The consumer opens the session by a name it may not change.
wchar_t* consumer_session_name() {
  static std::array<wchar_t, std::size(kSessionName)> name = [] {
    std::array<wchar_t, std::size(kSessionName)> copy{};
    std::copy(std::begin(kSessionName), std::end(kSessionName), copy.begin());
    return copy;
  }();
  return name.data();
}

ULONG enable_provider(TRACEHANDLE session) {
  EVENT_FILTER_DESCRIPTOR filter{};
  filter.Ptr = reinterpret_cast<ULONGLONG>(kEventIdFilterData.data());
  filter.Size = static_cast<ULONG>(kEventIdFilterData.size());
  filter.Type = kEventIdFilter;
  ENABLE_TRACE_PARAMETERS parameters{};
  parameters.Version = ENABLE_TRACE_PARAMETERS_VERSION_2;
  parameters.EnableFilterDesc = &filter;
  parameters.FilterDescCount = 1;
  // The filter and its data are needed only during the call, so the local descriptor suffices.
  const ULONG filtered = EnableTraceEx2(session, &kNetworkProvider, EVENT_CONTROL_CODE_ENABLE_PROVIDER,
                                        kLevelInformation, kIpv4AndIpv6, 0, 0, &parameters);
  if (filtered == ERROR_SUCCESS) return filtered;
  // A provider that refuses the filter sends every event of the keywords; the callback keeps the ids.
  return EnableTraceEx2(session, &kNetworkProvider, EVENT_CONTROL_CODE_ENABLE_PROVIDER, kLevelInformation,
                        kIpv4AndIpv6, 0, 0, nullptr);
}

// ETW calls this on the consumer thread, inside ProcessTrace. The record's memory is valid only
// until the callback returns, so nothing may keep the span.
void WINAPI net_trace_event(EVENT_RECORD* record) {
  if (record->UserData == nullptr) return;
  const std::span<const std::uint8_t> data(static_cast<const std::uint8_t*>(record->UserData),
                                           record->UserDataLength);
  count_net_event(net_trace_totals(), record->EventHeader.EventDescriptor.Id, data);
}

// Closing comes before the flag is cleared, so a false flag after a successful start means that
// the handle is gone too. The shared pointer keeps the flag alive even if the starter has dropped
// its result.
void net_trace_consumer(TRACEHANDLE trace, const std::shared_ptr<std::atomic<bool>>& running) {
  ProcessTrace(&trace, 1, nullptr, nullptr);
  CloseTrace(trace);
  running->store(false);
}

}  // namespace

void net_trace_stop() {
  // ControlTraceW writes the session's final state into the block, so each call builds a full-size
  // one of its own.
  Properties properties = session_properties();
  ControlTraceW(0, kSessionName, properties.get(), EVENT_TRACE_CONTROL_STOP);
}

NetTraceStart net_trace_start(std::uint32_t pid) {
  net_trace_totals().watched_pid.exchange(pid);
  // Each start has its own flag, so an older consumer that ends late cannot clear the new one's.
  NetTraceStart start{{}, std::make_shared<std::atomic<bool>>(false)};
  // A session outlives the process that started it, and StartTraceW fails with
  // ERROR_ALREADY_EXISTS while the name is taken.
  net_trace_stop();

  Properties properties = session_properties();
  TRACEHANDLE session = 0;
  if (const ULONG status = StartTraceW(&session, kSessionName, properties.get()); status != ERROR_SUCCESS) {
    start.error = fmt::format("StartTrace {}", status);
    return start;
  }
  if (const ULONG status = enable_provider(session); status != ERROR_SUCCESS) {
    // For the same reason, each failure from here on must end the session, or it would keep
    // running without a consumer.
    net_trace_stop();
    start.error = fmt::format("EnableTraceEx2 {}", status);
    return start;
  }

  EVENT_TRACE_LOGFILEW consumer{};
  consumer.LoggerName = consumer_session_name();
  consumer.ProcessTraceMode = kRealTimeEventRecords;
  consumer.EventRecordCallback = net_trace_event;
  const TRACEHANDLE trace = OpenTraceW(&consumer);
  if (trace == INVALID_PROCESSTRACE_HANDLE) {
    net_trace_stop();
    start.error = "OpenTrace";
    return start;
  }

  // Set before the thread exists. Set afterwards, it could overwrite the false of a consumer that
  // ended at once and claim a running trace for good.
  start.running->store(true);
  std::shared_ptr<std::atomic<bool>> running = start.running;
  if (!core::start_detached_thread("traza de red",
                                   [trace, running] { net_trace_consumer(trace, running); })) {
    // Without the thread nobody else would close the handle or clear the flag, so both happen
    // here.
    CloseTrace(trace);
    net_trace_stop();
    running->store(false);
    start.error = "CreateThread";
  }
  return start;
}

}  // namespace vq::sys
