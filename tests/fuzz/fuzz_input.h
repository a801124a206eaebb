// Turns a fuzzer's bytes into formula input: values of any bit pattern and token
// sequences of any codes, mostly the keypad's codes so that deep structures come up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "formula/token.h"

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }

  // The next `n` bytes as a little-endian number; missing bytes read as 0.
  std::uint64_t take(int n) {
    std::uint64_t v = 0;
    for (int k = 0; k < n; k++) {
      std::uint64_t b = pos_ < size_ ? data_[pos_] : 0;
      pos_++;
      v |= b << (8 * k);
    }
    return v;
  }

  double takedouble() {
    std::uint64_t b = take(8);
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
  }

  float takefloat() {
    std::uint32_t b = static_cast<std::uint32_t>(take(4));
    float v;
    std::memcpy(&v, &b, sizeof v);
    return v;
  }

  // A token code: one byte picks a keypad code, or the two bytes after 0xFF any code at all.
  unsigned short takecode() {
    static const unsigned short keypad[] = {
        T_AUF, T_ZU,  T_PLUS, T_MINUS, T_MAL, T_DURCH, T_HOCH, T_MOD,   T_PI,
        T_E,   T_SIN, T_COS,  T_TAN,   T_SQR, T_ABS,   T_LN,   T_LOG,   T_INT,
        T_RND, T_SGN, T_FAK,  T_COT,   T_ASI, T_ACO,   T_ATA,  T_ACT,   T_ZAHL,
        T_X,   T_ANS, T_M,    T_AUF,   T_ZU,  T_ZAHL,  T_ZAHL, T_MINUS, T_X};
    unsigned b = static_cast<unsigned>(take(1));
    if (b == 0xFF) return static_cast<unsigned short>(take(2));
    return keypad[b % (sizeof keypad / sizeof keypad[0])];
  }

  // Fills the working formula with up to 1024 tokens; a number token takes a value of
  // one byte (small whole numbers) or, after a marker, any 8-byte pattern.
  void takeformel() {
    int count = 0;
    while (!empty() && count < FORMEL_MAX) {
      unsigned short code = takecode();
      formel[count] = code;
      zahlen[count] = -1.5 * count;  // what other tokens' value slots happen to hold
      stellen[count] = 0;
      if (code == T_ZAHL) {
        unsigned b = static_cast<unsigned>(take(1));
        zahlen[count] = b == 0xFF ? takedouble() : static_cast<double>(b % 16);
      }
      count++;
    }
    fanzahl = static_cast<unsigned short>(count);
    sel = count;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};
