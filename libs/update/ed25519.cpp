/*
 * Verifies Ed25519 signatures with its own arithmetic in three layers: field elements modulo p,
 * curve points built from them, and scalars modulo the group order L. ed25519_verify decodes the
 * key and R, hashes them with the message into k, and compares S·B with R + k·A. The routines
 * branch on the bits they handle, so their run time depends on the data; they are for public input
 * and not for signing with a private key.
 */
#include "update/ed25519.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "update/sha2.h"

namespace vq::update {
namespace {

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;
using Bytes32 = std::array<std::uint8_t, 32>;

// An integer modulo p = 2^255 - 19 in five limbs of 51 bits (each may run a little over).
using Field = std::array<u64, 5>;

constexpr u64 kLimbMask = (u64{1} << 51) - 1;

Field field_small(u64 n) { return {n, 0, 0, 0, 0}; }

// What overflows the top limb weighs 2^255, which equals 19 modulo p, so it returns to limb 0
// times 19. The second round takes up the carry this causes; afterwards only limb 0 may be a
// little over 51 bits.
Field carried(Field h) {
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 4; ++i) {
      h[i + 1] += h[i] >> 51;
      h[i] &= kLimbMask;
    }
    h[0] += 19 * (h[4] >> 51);
    h[4] &= kLimbMask;
  }
  return h;
}

Field add(const Field& a, const Field& b) {
  Field h{};
  for (int i = 0; i < 5; ++i) h[i] = a[i] + b[i];
  return carried(h);
}

// a - b plus 4p, so that no limb goes below zero for limbs under 2^53.
Field sub(const Field& a, const Field& b) {
  // 4p spread over the limbs: 4·(2^51 - 19) in the lowest and 4·(2^51 - 1) in the others. Being a
  // multiple of p, it leaves the result unchanged modulo p.
  constexpr u64 kFourP0 = 0x1FFFFFFFFFFFB4;
  constexpr u64 kFourP = 0x1FFFFFFFFFFFFC;
  Field h{};
  h[0] = a[0] + kFourP0 - b[0];
  for (int i = 1; i < 5; ++i) h[i] = a[i] + kFourP - b[i];
  return carried(h);
}

// A limb widened so that a product of two keeps all its bits.
constexpr u128 wide(u64 limb) { return limb; }

Field mul(const Field& a, const Field& b) {
  // The product of limbs i and j weighs 2^(51·(i + j)). From i + j = 5 on, 2^255 can be taken out
  // as a factor of 19, so a[1]·b[4] lands in r[0] as 19·a[1]·b[4].
  const u64 b1 = 19 * b[1], b2 = 19 * b[2], b3 = 19 * b[3], b4 = 19 * b[4];
  std::array<u128, 5> r{};
  r[0] = wide(a[0]) * b[0] + wide(a[1]) * b4 + wide(a[2]) * b3 + wide(a[3]) * b2 + wide(a[4]) * b1;
  r[1] = wide(a[0]) * b[1] + wide(a[1]) * b[0] + wide(a[2]) * b4 + wide(a[3]) * b3 + wide(a[4]) * b2;
  r[2] = wide(a[0]) * b[2] + wide(a[1]) * b[1] + wide(a[2]) * b[0] + wide(a[3]) * b4 + wide(a[4]) * b3;
  r[3] = wide(a[0]) * b[3] + wide(a[1]) * b[2] + wide(a[2]) * b[1] + wide(a[3]) * b[0] + wide(a[4]) * b4;
  r[4] = wide(a[0]) * b[4] + wide(a[1]) * b[3] + wide(a[2]) * b[2] + wide(a[3]) * b[1] + wide(a[4]) * b[0];
  Field h{};
  u128 carry = 0;
  for (int i = 0; i < 5; ++i) {
    r[i] += carry;
    h[i] = static_cast<u64>(r[i]) & kLimbMask;
    carry = r[i] >> 51;
  }
  // The carry out of the top column weighs 2^255 and comes back as 19 times itself.
  h[0] += static_cast<u64>(carry) * 19;
  return carried(h);
}

Field square(const Field& a) { return mul(a, a); }

// a raised to the power whose little-endian bytes are given.
Field power(const Field& a, const Bytes32& exponent) {
  Field result = field_small(1);
  // Squares for each bit from the top and multiplies where it is set. Exponent 5, binary 101,
  // passes through a, a² and a⁴·a; the leading zeros just square 1.
  for (int bit = 255; bit >= 0; --bit) {
    result = square(result);
    if ((exponent[bit / 8] >> (bit % 8)) & 1) result = mul(result, a);
  }
  return result;
}

// The three exponents differ only in their end bytes; the thirty between are 0xff.
Bytes32 exponent_bytes(std::uint8_t low, std::uint8_t high) {
  Bytes32 bytes;
  bytes.fill(0xff);
  bytes[0] = low;
  bytes[31] = high;
  return bytes;
}

// Filled during static initialization, so the arithmetic must not be run from a static initializer
// in another source file, which might come first.
const Bytes32 kPMinus2 = exponent_bytes(0xeb, 0x7f);       // 2^255 - 21
const Bytes32 kPPlus3Over8 = exponent_bytes(0xfe, 0x0f);   // 2^252 - 2
const Bytes32 kPMinus1Over4 = exponent_bytes(0xfb, 0x1f);  // 2^253 - 5

// By Fermat, a^(p - 2) is 1/a; zero gives zero.
Field invert(const Field& a) { return power(a, kPMinus2); }

// One number can have several limb forms, so comparing, testing for zero and parity all go through
// these bytes, which are unique.
Bytes32 field_bytes(const Field& a) {
  Field h = carried(a);
  // h is now below 2^255 + a little; subtract p once when h >= p.
  u64 q = (h[0] + 19) >> 51;
  // q ends as 1 when h + 19 reaches 2^255, that is when h >= p. Adding 19·q and dropping bit 255
  // then subtracts p: h = p gives 2^255 and so 0.
  for (int i = 1; i < 5; ++i) q = (h[i] + q) >> 51;
  h[0] += 19 * q;
  for (int i = 0; i < 4; ++i) {
    h[i + 1] += h[i] >> 51;
    h[i] &= kLimbMask;
  }
  h[4] &= kLimbMask;
  // Packs five times 51 bits into 64-bit words: word 0 takes limb 0 and 13 bits of limb 1, word 1
  // the other 38 and 26 of limb 2.
  const std::array<u64, 4> words{h[0] | (h[1] << 51), (h[1] >> 13) | (h[2] << 38),
                                 (h[2] >> 26) | (h[3] << 25), (h[3] >> 39) | (h[4] << 12)};
  Bytes32 out{};
  for (int i = 0; i < 32; ++i) out[i] = static_cast<std::uint8_t>(words[i / 8] >> (8 * (i % 8)));
  return out;
}

u64 load_le64(const std::uint8_t* p) {
  u64 x = 0;
  for (int i = 7; i >= 0; --i) x = (x << 8) | p[i];
  return x;
}

// The 255 low bits of 32 little-endian bytes.
Field field_from_bytes(const std::uint8_t* s) {
  // Limb i starts at bit 51·i: limb 1 at 51 = 6·8 + 3, limb 3 at 153 = 19·8 + 1. Limb 4, at 204,
  // is read from byte 24 with a shift of 12, as a load from byte 25 would pass the end. Its mask
  // drops bit 255, the sign of x.
  return {load_le64(s) & kLimbMask, (load_le64(s + 6) >> 3) & kLimbMask, (load_le64(s + 12) >> 6) & kLimbMask,
          (load_le64(s + 19) >> 1) & kLimbMask, (load_le64(s + 24) >> 12) & kLimbMask};
}

bool field_equal(const Field& a, const Field& b) { return field_bytes(a) == field_bytes(b); }
bool field_is_zero(const Field& a) { return field_bytes(a) == Bytes32{}; }
bool field_is_odd(const Field& a) { return (field_bytes(a)[0] & 1) != 0; }

// A point of the curve in extended coordinates: x = X/Z, y = Y/Z, x·y = T/Z.
struct Point {
  Field x, y, z, t;
};

// The curve is -x² + y² = 1 + d·x²·y² with d = -121665/121666; d2 is 2d, which point_add needs.
struct Curve {
  Field d;
  Field d2;
  Field sqrt_minus_one;
  Point base;
};

std::optional<Point> decode_point(const Curve& curve, const std::uint8_t* encoded);

const Curve& curve() {
  static const Curve constants = [] {
    Curve c;
    const Field zero = field_small(0);
    c.d = mul(sub(zero, field_small(121665)), invert(field_small(121666)));
    c.d2 = add(c.d, c.d);
    c.sqrt_minus_one = power(field_small(2), kPMinus1Over4);
    // The base point: y = 4/5 and x even.
    const Bytes32 y = field_bytes(mul(field_small(4), invert(field_small(5))));
    // Must come after d and sqrt_minus_one, which decode_point reads. The bytes of y have bit 255
    // clear, which selects the even x.
    c.base = *decode_point(c, y.data());
    return c;
  }();
  return constants;
}

// In bytes p is ed, thirty times ff, then 7f. If all the upper bytes are full, byte 0 decides:
// 0xec is p - 1 and passes, 0xed is p and does not. The sign bit is left out.
bool below_p(const std::uint8_t* encoded) {
  if ((encoded[31] & 0x7f) != 0x7f) return true;
  for (int i = 30; i >= 1; --i) {
    if (encoded[i] != 0xff) return true;
  }
  return encoded[0] < 0xed;
}

std::optional<Point> decode_point(const Curve& c, const std::uint8_t* encoded) {
  if (!below_p(encoded)) return std::nullopt;
  const bool x_odd = (encoded[31] & 0x80) != 0;
  const Field y = field_from_bytes(encoded);
  const Field one = field_small(1);
  const Field y2 = square(y);
  // The curve equation solved for x²: (y² - 1) / (d·y² + 1). The divisor is never zero, because
  // -1/d is not a square modulo p.
  const Field x2 = mul(sub(y2, one), invert(add(mul(c.d, y2), one)));
  Field x = field_small(0);
  if (field_is_zero(x2)) {
    // Zero has no odd counterpart, so a set sign bit is refused here.
    if (x_odd) return std::nullopt;
  } else {
    // As p is 5 modulo 8, this power squares to x2 or to -x2 when x2 has a root. In the second
    // case the factor sqrt(-1) corrects it; if the square still differs, no point has this y.
    x = power(x2, kPPlus3Over8);
    if (!field_equal(square(x), x2)) x = mul(x, c.sqrt_minus_one);
    if (!field_equal(square(x), x2)) return std::nullopt;
    // The roots x and p - x have opposite parity, since p is odd, so negating gives the one asked
    // for.
    if (field_is_odd(x) != x_odd) x = sub(field_small(0), x);
  }
  return Point{x, y, one, mul(x, y)};
}

// The unified addition of twisted Edwards curves with a = -1; it also doubles.
Point point_add(const Curve& c, const Point& p, const Point& q) {
  const Field a = mul(sub(p.y, p.x), sub(q.y, q.x));
  const Field b = mul(add(p.y, p.x), add(q.y, q.x));
  const Field cc = mul(mul(p.t, c.d2), q.t);
  const Field z2 = mul(p.z, q.z);
  const Field d = add(z2, z2);
  const Field e = sub(b, a);
  const Field f = sub(d, cc);
  const Field g = add(d, cc);
  const Field h = add(b, a);
  return {mul(e, f), mul(g, h), mul(f, g), mul(e, h)};
}

Point scalar_multiple(const Curve& c, const Bytes32& scalar, Point addend) {
  // Starts from the neutral point (0, 1). The addend runs through P, 2P, 4P and so on: scalar 6
  // adds 2P and 4P.
  Point result{field_small(0), field_small(1), field_small(1), field_small(0)};
  for (int bit = 0; bit < 256; ++bit) {
    if ((scalar[bit / 8] >> (bit % 8)) & 1) result = point_add(c, result, addend);
    addend = point_add(c, addend, addend);
  }
  return result;
}

Bytes32 encode_point(const Point& p) {
  // Dividing by Z gives every extended form of a point the same bytes. y stays below 2^255, which
  // leaves the top bit free for the parity of x.
  const Field z_inverse = invert(p.z);
  Bytes32 out = field_bytes(mul(p.y, z_inverse));
  if (field_is_odd(mul(p.x, z_inverse))) out[31] |= 0x80;
  return out;
}

// The group order L = 2^252 + 27742317777372353535851937790883648493, in little-endian 64-bit words.
constexpr std::array<u64, 4> kOrder{0x5812631a5cf5d3ed, 0x14def9dea2f79cd6, 0, 0x1000000000000000};

using Wide = std::array<u64, 4>;

bool at_least(const Wide& a, const Wide& b) {
  for (int i = 3; i >= 0; --i) {
    if (a[i] != b[i]) return a[i] > b[i];
  }
  // Equal numbers count as at least, so L itself reduces to 0 and is refused as S.
  return true;
}

void subtract_in_place(Wide& a, const Wide& b) {
  u64 borrow = 0;
  for (int i = 0; i < 4; ++i) {
    const u128 difference = u128{a[i]} - b[i] - borrow;
    a[i] = static_cast<u64>(difference);
    // A negative difference wraps in 128 bits and fills the high half with ones, whose lowest bit
    // is the borrow.
    borrow = static_cast<u64>(difference >> 64) & 1;
  }
}

Wide words_of(const std::uint8_t* bytes) {
  return {load_le64(bytes), load_le64(bytes + 8), load_le64(bytes + 16), load_le64(bytes + 24)};
}

// A little-endian number of any length modulo L, a bit at a time from the top: the remainder stays
// below 2L < 2^254, so four words hold it.
Bytes32 reduce_modulo_order(const std::uint8_t* bytes, std::size_t size) {
  Wide r{};
  for (std::size_t bit = size * 8; bit-- > 0;) {
    for (int i = 3; i > 0; --i) r[i] = (r[i] << 1) | (r[i - 1] >> 63);
    r[0] = (r[0] << 1) | ((bytes[bit / 8] >> (bit % 8)) & 1);
    // r was below L, so after doubling and adding a bit it is below 2L, and one subtraction is
    // enough. Modulo 5, the bits 1101 (13) go through 1, 3, 6 - 5 = 1 and 3.
    if (at_least(r, kOrder)) subtract_in_place(r, kOrder);
  }
  Bytes32 out{};
  for (int i = 0; i < 32; ++i) out[i] = static_cast<std::uint8_t>(r[i / 8] >> (8 * (i % 8)));
  return out;
}

}  // namespace

bool ed25519_verify(std::string_view public_key, std::string_view message, std::string_view signature) {
  if (public_key.size() != 32 || signature.size() != 64) return false;
  const auto* key = reinterpret_cast<const std::uint8_t*>(public_key.data());
  const auto* sig = reinterpret_cast<const std::uint8_t*>(signature.data());
  const Curve& c = curve();
  const std::optional<Point> a = decode_point(c, key);
  if (!a) return false;
  const std::optional<Point> r = decode_point(c, sig);
  if (!r) return false;
  // S must be below L: a larger S would let a second signature stand for the same message.
  if (at_least(words_of(sig + 32), kOrder)) return false;
  Bytes32 s{};
  std::memcpy(s.data(), sig + 32, 32);

  // The order R, key, message is fixed by Ed25519; another order gives another k and every genuine
  // signature fails.
  std::string hashed;
  hashed.reserve(64 + message.size());
  hashed.append(signature.substr(0, 32));
  hashed.append(public_key);
  hashed.append(message);
  const Sha512Digest digest = sha512(hashed);
  const Bytes32 k = reduce_modulo_order(digest.data(), digest.size());

  const Point left = scalar_multiple(c, s, c.base);
  const Point right = point_add(c, *r, scalar_multiple(c, k, *a));
  // Compared as encodings because the two sides reach the same point with different Z. The
  // equation is tested as it stands, without multiplying by the cofactor 8.
  return encode_point(left) == encode_point(right);
}

}  // namespace vq::update
