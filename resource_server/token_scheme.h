#pragma once
// Fixed values of the request-token scheme. The server and every micro-client that talks to it
// must use the same values; change them only together with the clients.
#include <cstdint>

namespace microdepot::token_scheme {

// Subtrahend applied to every token byte before unmasking.
inline constexpr uint8_t kSubtrahend = 0x3D;

// Key positions of the two mask bytes: mask = (k[a] ^ k[b]) ^ (k[c] & k[d]).
struct TMaskPositions {
    int a, b, c, d;
};
inline constexpr TMaskPositions kMaskP {3, 11, 6, 14};
inline constexpr TMaskPositions kMaskQ {1, 8, 12, 5};

} // namespace microdepot::token_scheme
