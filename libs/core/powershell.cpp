/*
 * Builds PowerShell command lines: one function puts fixed options before the caller's arguments
 * and runs them, the other encodes a script so that its quotes and line breaks need no escaping.
 */
#include "core/powershell.h"

#include <cstdint>

#include "core/wide.h"

namespace vq::core {
namespace {

std::string base64(std::string_view bytes) {
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four characters for each group of three bytes, begun or full: 4 bytes give (4 + 2) / 3 * 4 =
  // 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t at = 0;
  const auto byte = [&](std::size_t i) {
    // Going through unsigned char keeps bytes above 127 from sign-extending over their neighbours
    // in the group.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
  };
  for (; at + 3 <= bytes.size(); at += 3) {
    const std::uint32_t group = byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2);
    out += kAlphabet[group >> 18];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  if (const std::size_t left = bytes.size() - at; left > 0) {
    // One byte left gives two characters and "==", two give three and "=": "M" becomes "TQ==".
    const std::uint32_t group = byte(at) << 16 | (left == 2 ? byte(at + 1) << 8 : 0);
    out += kAlphabet[group >> 18];
    out += kAlphabet[(group >> 12) & 63];
    out += left == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace

CmdOutput run_powershell(const std::vector<std::string>& args) {
  std::vector<std::string> full{"-NoProfile", "-ExecutionPolicy", "Bypass"};
  full.insert(full.end(), args.begin(), args.end());
  return run_command("powershell", full);
}

std::string powershell_encoded_command(std::string_view script) {
  const std::wstring units = to_wide(script);
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (const wchar_t unit : units) {
    // Low byte first: "A" becomes 0x41 0x00.
    bytes += static_cast<char>(static_cast<std::uint16_t>(unit) & 0xFF);
    bytes += static_cast<char>(static_cast<std::uint16_t>(unit) >> 8);
  }
  return base64(bytes);
}

}  // namespace vq::core
