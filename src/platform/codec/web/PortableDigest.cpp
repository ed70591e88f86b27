/*
 * Computes MD5 and SHA-256 digests in plain C++, in one synchronous call with no state kept
 * between calls. Both methods follow the same path: Padded copies the input and fills it out to
 * 64-byte blocks, each block is read as sixteen 32-bit words, 64 steps mix them into working
 * values, and those are added to the running state that the next block starts from. The two differ
 * in byte order, MD5 reading and writing the low byte first and SHA-256 the high byte first. The
 * arithmetic relies on unsigned 32-bit wraparound.
 */
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/codec/Digest.h"

// The browser's digests: MD5 (RFC 1321) and SHA-256 (FIPS 180-4) computed here, since the
// page's own crypto API answers only asynchronously and requests are signed in the frame.
namespace Engine {
namespace {

// The count must stay between 1 and 31, here and in RotateRight: a count of 0 would shift a 32-bit
// value by 32, which is undefined. The callers pass fixed counts from 2 to 25.
constexpr std::uint32_t RotateLeft(std::uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}
constexpr std::uint32_t RotateRight(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// The message padded to whole 64-byte blocks: a 1 bit, zeros, and the bit length, in the byte
// order the digest uses.
std::string Padded(std::string_view bytes, bool bigEndianLength) {
    std::string message(bytes);
    // Widened before multiplying, because where size_t has 32 bits the product would wrap for
    // inputs of 512 MiB and more.
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    message.push_back(static_cast<char>(0x80));
    // Stops 8 bytes short of a block end, leaving room for the length. A 55-byte input needs no
    // zeros and fills one block (55 + 1 + 8 = 64); a 56-byte input is at 57 after the marker, so
    // it is filled up to 120 and takes two blocks.
    while (message.size() % 64 != 56) {
        message.push_back('\0');
    }
    for (int i = 0; i < 8; ++i) {
        const int shift = bigEndianLength ? (7 - i) * 8 : i * 8;
        message.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
    return message;
}

std::uint32_t Byte(const std::string& text, std::size_t at) {
    // Going through unsigned char matters: where char is signed, 0x80 would widen to 0xFFFFFF80
    // and its high bits would spoil the word it is OR-ed into.
    return static_cast<unsigned char>(text[at]);
}

}  // namespace

Digest::Md5Bytes Digest::Md5(std::string_view bytes) {
    static constexpr int shifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    static constexpr std::uint32_t sines[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
        0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
        0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
        0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
        0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
        0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
        0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
        0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
        0xeb86d391};
    std::uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const std::string message = Padded(bytes, false);
    // Padding makes the size a nonzero multiple of 64, so an empty input still runs one block and
    // no read passes the end.
    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::uint32_t words[16];
        for (int i = 0; i < 16; ++i) {
            const std::size_t at = block + static_cast<std::size_t>(i) * 4;
            // Low byte first: the bytes 01 02 03 04 become 0x04030201.
            words[i] = Byte(message, at) | Byte(message, at + 1) << 8 |
                       Byte(message, at + 2) << 16 | Byte(message, at + 3) << 24;
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        for (int i = 0; i < 64; ++i) {
            std::uint32_t f = 0;
            int g = 0;
            // Every group of 16 steps has its own mixing function and its own order of visiting
            // the words. Each order reaches all 16 words once; steps 16, 17 and 18, for example,
            // take words 1, 6 and 11.
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // The four values move round by one place. The old d is saved first, since d is
            // overwritten at once but is needed as the new a.
            const std::uint32_t next = d;
            d = c;
            c = b;
            // Both a and b still hold their old values here, and f was computed from the old b, c
            // and d, so this must come before a is replaced.
            b = b + RotateLeft(a + f + sines[i] + words[g], shifts[i]);
            a = next;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
    }
    Md5Bytes digest{};
    for (int i = 0; i < 16; ++i) {
        // Takes the state words in order, low byte first: digest byte 5 is state[1] shifted right
        // by 8.
        digest[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((state[i / 4] >> ((i % 4) * 8)) & 0xFF);
    }
    return digest;
}

Digest::Sha256Bytes Digest::Sha256(std::string_view bytes) {
    static constexpr std::uint32_t rounds[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
        0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
        0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
        0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
        0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
        0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
        0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
        0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
        0xc67178f2};
    std::uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const std::string message = Padded(bytes, true);
    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i) {
            const std::size_t at = block + static_cast<std::size_t>(i) * 4;
            // High byte first, the reverse of MD5: the bytes 01 02 03 04 become 0x01020304.
            w[i] = Byte(message, at) << 24 | Byte(message, at + 1) << 16 |
                   Byte(message, at + 2) << 8 | Byte(message, at + 3);
        }
        // Extends the 16 message words to 64, each built from four earlier ones, so the loop must
        // run upwards. Word 16 comes from words 0, 1, 9 and 14.
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 =
                RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 =
                RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t v[8];
        // The steps work on a copy, because the state from before the block is still needed for
        // the addition after them.
        std::memcpy(v, state, sizeof v);
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t s1 =
                RotateRight(v[4], 6) ^ RotateRight(v[4], 11) ^ RotateRight(v[4], 25);
            const std::uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
            // Both sums, t1 and t2, are taken from the old values and so must be complete before
            // the shifting below starts.
            const std::uint32_t t1 = v[7] + s1 + choice + rounds[i] + w[i];
            const std::uint32_t s0 =
                RotateRight(v[0], 2) ^ RotateRight(v[0], 13) ^ RotateRight(v[0], 22);
            const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            const std::uint32_t t2 = s0 + majority;
            // Shifted from the top down so that each value is read before it is overwritten; v[4]
            // in particular must take the old v[3] before v[3] changes.
            v[7] = v[6];
            v[6] = v[5];
            v[5] = v[4];
            v[4] = v[3] + t1;
            v[3] = v[2];
            v[2] = v[1];
            v[1] = v[0];
            v[0] = t1 + t2;
        }
        for (int i = 0; i < 8; ++i) {
            state[i] += v[i];
        }
    }
    Sha256Bytes digest{};
    for (int i = 0; i < 32; ++i) {
        // The high byte of each word comes first: digest byte 5 is state[1] shifted right by 16.
        digest[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((state[i / 4] >> ((3 - i % 4) * 8)) & 0xFF);
    }
    return digest;
}

}  // namespace Engine
