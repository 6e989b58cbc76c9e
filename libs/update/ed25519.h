// Ed25519 signature verification of RFC 8032, for the update manifest.
#pragma once

#include <string_view>

namespace vq::update {

// Whether `signature` (64 bytes: R, then S) signs `message` under `public_key` (32 bytes). Any
// size or encoding problem gives false. The check is the cofactorless [S]B = R + [k]A; it is not
// constant-time, as only public values go through it.
bool ed25519_verify(std::string_view public_key, std::string_view message, std::string_view signature);

}  // namespace vq::update
