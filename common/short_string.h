// ShortString: a length byte and at most 255 bytes of code page 437 text.
// Every variable has a declared capacity; storing a longer value keeps its
// first characters silently. Any byte value, NUL included, may occur.
// Positions are 1-based.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class ShortString {
 public:
  static constexpr int kMax = 255;

  explicit ShortString(int capacity = kMax) : cap_(Clamp(capacity)) {}
  ShortString(std::string_view text, int capacity = kMax) : cap_(Clamp(capacity)) { Assign(text); }
  ShortString(const char* text, int capacity = kMax) : cap_(Clamp(capacity)) { Assign(text); }
  ShortString(const ShortString& other) = default;
  // A copy with another capacity (the value is cut to it).
  ShortString(const ShortString& other, int capacity) : cap_(Clamp(capacity)) { Assign(other.View()); }

  // Assignment keeps this variable's capacity and cuts the value to it.
  ShortString& operator=(const ShortString& other) {
    if (this != &other) Assign(other.View());
    return *this;
  }
  ShortString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  ShortString& operator=(const char* text) {
    Assign(text);
    return *this;
  }

  int Length() const { return len_; }
  int Capacity() const { return cap_; }
  bool Empty() const { return len_ == 0; }

  // Character at 1-based position (0 outside 1..Length()).
  std::uint8_t operator[](int pos) const {
    return (pos >= 1 && pos <= len_) ? static_cast<std::uint8_t>(data_[pos - 1]) : 0;
  }
  // Writable character at 1-based position (must be within 1..Length()).
  char& At(int pos) { return data_[pos - 1]; }
  std::uint8_t Last() const { return len_ ? static_cast<std::uint8_t>(data_[len_ - 1]) : 0; }

  const char* Data() const { return data_; }
  char* MutableData() { return data_; }
  std::string_view View() const { return std::string_view(data_, len_); }
  std::string Str() const { return std::string(data_, len_); }
  // Zero-terminated copy for the DOS services (text up to the first NUL).
  std::string CStr() const { return std::string(data_, strnlen(data_, len_)); }

  // Sets the length directly (clamped to capacity); bytes beyond the old
  // length are whatever the buffer holds.
  void SetLength(int n) { len_ = static_cast<std::uint8_t>(n < 0 ? 0 : (n > cap_ ? cap_ : n)); }
  void Clear() { len_ = 0; }

  friend bool operator==(const ShortString& a, const ShortString& b) { return a.View() == b.View(); }
  friend bool operator==(const ShortString& a, std::string_view b) { return a.View() == b; }
  friend bool operator==(const ShortString& a, const char* b) { return a.View() == std::string_view(b); }

  // Concatenation: a followed by b, cut to 255.
  friend ShortString operator+(const ShortString& a, std::string_view b) {
    ShortString r(a.View());
    r.AppendRaw(b);
    return r;
  }
  friend ShortString operator+(const ShortString& a, const ShortString& b) { return a + b.View(); }
  friend ShortString operator+(const ShortString& a, const char* b) { return a + std::string_view(b); }

 private:
  static std::uint8_t Clamp(int c) { return static_cast<std::uint8_t>(c < 1 ? 1 : (c > kMax ? kMax : c)); }
  void Assign(std::string_view text) {
    std::size_t n = text.size() < cap_ ? text.size() : cap_;
    if (n) std::memmove(data_, text.data(), n);
    len_ = static_cast<std::uint8_t>(n);
  }
  void AppendRaw(std::string_view text) {
    std::size_t room = cap_ - len_;
    std::size_t n = text.size() < room ? text.size() : room;
    std::memcpy(data_ + len_, text.data(), n);
    len_ = static_cast<std::uint8_t>(len_ + n);
  }

  std::uint8_t cap_;
  std::uint8_t len_ = 0;
  char data_[kMax] = {};  // zeroed, so no byte of a copy is ever indeterminate
};
