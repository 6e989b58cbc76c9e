#include "sys/reverse_name.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
// clang-format on

#include <array>

#include "core/wide.h"
#include "sys/icmp.h"
#include "sys/socket_library.h"

namespace vq::sys {
namespace {

constexpr std::size_t kNameRoom = 256;

}  // namespace

std::optional<std::string> reverse_name(std::string_view dotted) {
  const std::optional<std::uint32_t> address = parse_dotted_ipv4(dotted);
  if (!address) return std::nullopt;
  (void)winsock_ready();
  sockaddr_in socket_address{};
  socket_address.sin_family = AF_INET;
  socket_address.sin_addr.s_addr = *address;
  std::array<wchar_t, kNameRoom> name{};
  if (GetNameInfoW(reinterpret_cast<const sockaddr*>(&socket_address), sizeof(socket_address), name.data(),
                   static_cast<DWORD>(name.size()), nullptr, 0, NI_NAMEREQD) != 0)
    return std::nullopt;
  const std::wstring_view wide(name.data());
  if (wide.empty() || !core::is_valid_utf16(wide)) return std::nullopt;
  return core::from_wide(wide);
}

}  // namespace vq::sys
