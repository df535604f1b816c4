// Fast scans for the bytes that can begin a pattern element, so that the matcher only tries
// offsets where the element can match.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(std::endian::native == std::endian::little, "the word scan reads bytes in order");

// The first bytes a match must begin with. Byte k fits when (b | mask[k]) == target[k]: a mask
// of 0x20 takes a letter in either case (b | 0x20 is its lower case, and no other byte gives
// that), a mask of 0 one byte exactly.
struct LEAD {
  int n;  // how many bytes are known: 0 when any can begin, else 1 or 2
  unsigned char mask[2], target[2];
};

inline bool FITS(const LEAD& l, const unsigned char* p, int k) { return (p[k] | l.mask[k]) == l.target[k]; }

// The first offset in [s, end) whose first byte fits, or end.
inline uint32_t FINDFIRST(const LEAD& l, const unsigned char* text, uint32_t s, uint32_t end) {
  if (l.mask[0] == 0) {
    const void* p = s < end ? std::memchr(text + s, l.target[0], end - s) : nullptr;
    return p ? static_cast<uint32_t>(static_cast<const unsigned char*>(p) - text) : end;
  }
  // Blocks of 16 bytes, or else of 8; the last block overlaps the one before rather than read
  // past the end, and the bytes they share held no fitting byte.
#if defined(__SSE2__)
  if (end - s >= 16) {
    const __m128i mask = _mm_set1_epi8(static_cast<char>(l.mask[0]));
    const __m128i target = _mm_set1_epi8(static_cast<char>(l.target[0]));
    for (;; s += 16) {
      const uint32_t at = s + 16 <= end ? s : end - 16;
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
      const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(a, mask), target)));
      if (bits) return at + std::countr_zero(bits);
      if (at + 16 == end) return end;
    }
  }
#endif
  if (end - s >= 8) {
    constexpr uint64_t ONES = 0x0101010101010101, LOWS = 0x7F7F7F7F7F7F7F7F;
    for (;; s += 8) {
      const uint32_t at = s + 8 <= end ? s : end - 8;
      uint64_t w;
      std::memcpy(&w, text + at, 8);
      const uint64_t x = (w | ONES * l.mask[0]) ^ ONES * l.target[0];
      const uint64_t zero = ~(((x & LOWS) + LOWS) | x | LOWS);  // the high bit of each byte that fits
      if (zero) return at + (std::countr_zero(zero) >> 3);
      if (at + 8 == end) return end;
    }
  }
  for (; s < end; s++)
    if (FITS(l, text + s, 0)) return s;
  return end;
}

// The first offset in [s, end) whose bytes fit, or end.
inline uint32_t FINDLEAD(const LEAD& l, const unsigned char* text, uint32_t s, uint32_t end) {
  if (l.n == 0) return s < end ? s : end;
  for (;; s++) {
    s = FINDFIRST(l, text, s, end);
    if (s == end || l.n == 1) return s;
    if (s + 1 < end && FITS(l, text + s, 1)) return s;
  }
}

// The last offset in [lo, hi] whose first byte fits, or UINT32_MAX.
inline uint32_t FINDLEADBACK(const LEAD& l, const unsigned char* text, uint32_t lo, uint32_t hi) {
  if (l.mask[0] == 0) {
    const void* p = memrchr(text + lo, l.target[0], hi - lo + 1);
    return p ? static_cast<uint32_t>(static_cast<const unsigned char*>(p) - text) : UINT32_MAX;
  }
  for (uint32_t k = hi + 1; k-- > lo;)
    if (FITS(l, text + k, 0)) return k;
  return UINT32_MAX;
}

// The first offset k in [s, end) where byte k fits a and byte k + d fits b (the masks and
// targets of index 0 of each), or end. The bytes up to end + d - 1 must be readable.
inline uint32_t FINDPAIR(const LEAD& a, const LEAD& b, uint32_t d, const unsigned char* text, uint32_t s,
                         uint32_t end) {
#if defined(__SSE2__)
  if (end - s >= 16) {
    const __m128i ma = _mm_set1_epi8(static_cast<char>(a.mask[0]));
    const __m128i ta = _mm_set1_epi8(static_cast<char>(a.target[0]));
    const __m128i mb = _mm_set1_epi8(static_cast<char>(b.mask[0]));
    const __m128i tb = _mm_set1_epi8(static_cast<char>(b.target[0]));
    for (; s + 16 <= end; s += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + s));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + s + d));
      const __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(x, ma), ta), _mm_cmpeq_epi8(_mm_or_si128(y, mb), tb));
      if (const auto bits = static_cast<unsigned>(_mm_movemask_epi8(hit))) return s + std::countr_zero(bits);
    }
  }
#endif
  for (; s < end; s++)
    if (FITS(a, text + s, 0) && FITS(b, text + s + d, 0)) return s;
  return end;
}
