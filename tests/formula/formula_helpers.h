// Helpers shared by the formula tests: type a formula as text, evaluate it, compare doubles
// by their bit patterns, and start every test from a fresh program's formula state.
#pragma once

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "formula/bank.h"
#include "formula/rechne.h"
#include "formula/syntax.h"
#include "formula/token.h"
#include "support/fresh.h"

// The bit pattern of a double: results are compared exactly, never with a tolerance.
inline std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

inline double frombits(std::uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// "0x3FF0000000000000 (1)": readable in a failure message.
inline std::string hexbits(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "0x%016" PRIX64 " (%.17g)", bits(v), v);
  return text;
}

// Replaces the working formula by the tokens of `text`, inserted as the keypad does:
// key labels separated by blanks ("abs" and "int" stand for the labels "| |" and "[ ]"),
// and numbers written as decimals, stored with the places typed after the point.
// The cursor ends behind the last token.
inline void tippe(const std::string& text) {
  fanzahl = 0;
  sel = 0;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    std::string label = word == "abs" ? "| |" : word == "int" ? "[ ]" : word;
    if (tokencode(label.c_str()) != 0) {
      neuzeichen(label.c_str());
      continue;
    }
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0') {
      ADD_FAILURE() << "not a key label or number: " << word;
      continue;
    }
    neuzeichen("Zahl");
    std::size_t point = word.find('.');
    zahlen[sel - 1] = value;
    stellen[sel - 1] =
        point == std::string::npos ? 0 : static_cast<unsigned char>(word.size() - point - 1);
  }
}

// The value the evaluator gives for `text`.
inline double evaluates(const std::string& text) {
  tippe(text);
  return rechne();
}

// The result of the whole-formula check for `text`.
inline int checks(const std::string& text) {
  tippe(text);
  return checkformel();
}

// `text` repeated `times` times, separated by blanks.
inline std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; i++) all += (i ? " " : "") + text;
  return all;
}

// Every test starts from a fresh program's formula state.
class FormulaTest : public ::testing::Test {
 protected:
  void SetUp() override { freshstate(); }
};
