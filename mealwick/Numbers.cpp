#include "Numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Numbers {

namespace {

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasSkipped(std::string_view text) { return text.find_first_of(" \t\n") != std::string_view::npos; }

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (!IsSkipped(c)) out += c;
  }
  return out;
}

float Clamp(double value) {
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

// Reads the number at the start of s (blanks already removed); consumed is
// how many characters belong to it.
float Parse(std::string_view s, std::size_t& consumed) {
  std::size_t i = 0;
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
    double value = 0;
    i = 2;
    for (; i < s.size(); ++i) {
      int digit = -1;
      char c = s[i];
      if (IsDigit(c)) digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0 || digit >= base) break;
      value = value * base + digit;
    }
    consumed = i;
    return Clamp(value);
  }

  std::string canonical;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) canonical += s[i++];
  bool digits = false;
  bool point = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (IsDigit(c)) {
      digits = true;
      canonical += c;
    } else if (c == '.' && !point) {
      point = true;
      canonical += c;
    } else {
      break;
    }
  }
  if (digits && i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::string exponent = "e";
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) exponent += s[i++];
    bool expDigits = false;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      exponent += s[i];
      expDigits = true;
    }
    if (expDigits) canonical += exponent;
  }
  consumed = i;
  if (!digits) return 0.0f;
  float value = std::strtof(canonical.c_str(), nullptr);
  if (std::isinf(value)) return value > 0 ? FLT_MAX : -FLT_MAX;
  return value;
}

// The magnitude of value rounded to 7 significant digits: the digits without
// trailing zeros and the decimal exponent of the first one.
struct Decimal {
  bool negative = false;
  bool zero = true;
  std::string digits;
  int exponent = 0;
};

Decimal SevenDigits(float value) {
  Decimal d;
  if (std::isnan(value) || value == 0.0f) return d;
  d.zero = false;
  d.negative = value < 0;
  double magnitude = std::fabs(static_cast<double>(value));
  if (std::isinf(magnitude)) magnitude = FLT_MAX;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.6e", magnitude);
  // buffer: d.dddddde[+-]xx
  d.digits += buffer[0];
  d.digits.append(buffer + 2, 6);
  d.exponent = std::atoi(buffer + 9);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

}  // namespace

float NumberFromText(std::string_view text) {
  std::size_t consumed = 0;
  // A text without blanks (a field of a file, mostly) is read as it is.
  if (!HasSkipped(text)) return Parse(text, consumed);
  return Parse(WithoutBlanks(text), consumed);
}

bool ReadNumberAnswer(std::string_view text, float& value) {
  std::string s = WithoutBlanks(text);
  std::size_t consumed = 0;
  value = Parse(s, consumed);
  return consumed == s.size();
}

std::string NumberToText(float value) {
  Decimal d = SevenDigits(value);
  if (d.zero) return " 0";
  std::string out(1, d.negative ? '-' : ' ');
  const int e = d.exponent;
  if (e >= 7 || e < -2) {
    out += d.digits[0];
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    out += exponent;
  } else if (e >= 0) {
    std::string digits = d.digits;
    if (digits.size() < static_cast<std::size_t>(e + 1)) digits.append(e + 1 - digits.size(), '0');
    out += digits.substr(0, e + 1);
    if (digits.size() > static_cast<std::size_t>(e + 1)) out += "." + digits.substr(e + 1);
  } else {
    out += ".";
    out.append(static_cast<std::size_t>(-e - 1), '0');
    out += d.digits;
  }
  return out;
}

std::string NumberShown(float value) { return NumberToText(value) + " "; }

int RecordNumber(float value) {
  if (std::isnan(value)) return 0;
  double r = std::round(static_cast<double>(value));
  if (r > 2000000000.0) return 2000000000;
  if (r < -2000000000.0) return -2000000000;
  return static_cast<int>(r);
}

std::string FormatQuantity(float value) {
  // Step 1: the value as the 7 significant digits of its stored form.
  Decimal d = SevenDigits(NumberFromText(NumberToText(value)));
  // Step 2: the value in hundredths, rounded half away from zero.
  std::string hundredths = "0";
  if (!d.zero) {
    const int length = static_cast<int>(d.digits.size());
    const int shift = d.exponent - length + 3;  // hundredths = digits * 10^shift
    if (shift >= 0) {
      hundredths = d.digits + std::string(static_cast<std::size_t>(shift), '0');
    } else {
      const int keep = length + shift;
      std::string kept = keep > 0 ? d.digits.substr(0, static_cast<std::size_t>(keep)) : "";
      const bool roundUp = keep >= 0 && d.digits[static_cast<std::size_t>(keep)] >= '5';
      if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) kept.insert(kept.begin(), '1');
        else ++kept[static_cast<std::size_t>(i)];
      }
      hundredths = kept.empty() ? "0" : kept;
    }
  }
  while (hundredths.size() < 3) hundredths.insert(hundredths.begin(), '0');
  const std::string integer = hundredths.substr(0, hundredths.size() - 2);
  const std::string body = (d.negative ? "-" : "") + integer + "." + hundredths.substr(hundredths.size() - 2);
  if (body.size() <= 6) return std::string(6 - body.size(), ' ') + body;
  return "%" + body;
}

}  // namespace Numbers
