// The byte stream a game's state is saved into and restored from, and the
// network's messages are written in. Values are stored at fixed widths
// (int32_t, uint64_t, float, double, never `long` or `size_t`), little-endian
// and in IEEE 754 form, as every machine the game is built for holds them,
// so the same state gives the same bytes everywhere. A snapshot only ever
// goes back into a game of the same version (its header says which, see
// match/game.h), so the stream needs no tags. The reader checks every read against the end of the
// buffer and every flag and choice against its range, so a damaged buffer is
// refused with a SnapshotError and never read out of bounds.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/vector.h"

namespace zv {

static_assert(std::endian::native == std::endian::little, "snapshots and messages are little-endian");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "snapshots and messages hold IEEE 754 numbers");

class SnapshotError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SnapshotWriter {
 public:
  // Writes over `out` from its start; Finish cuts it to what was written.
  // Nothing is allocated while `out`'s capacity suffices.
  explicit SnapshotWriter(std::vector<std::byte>& out) : out_(out) {}

  // The next n bytes, for the caller to fill before the next write.
  std::byte* Claim(size_t n) {
    if (size_ + n > out_.size()) Grow(size_ + n);
    std::byte* p = out_.data() + size_;
    size_ += n;
    return p;
  }
  template <class T>
  void Put(T value) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    std::memcpy(Claim(sizeof value), &value, sizeof value);
  }
  // x, y and z: points carry w = 1 and directions w = 0 throughout the
  // scene, so w is the reader's to supply.
  static constexpr size_t kVectorBytes = 3 * sizeof(float);
  void PutVector(const Vector4& v) { StoreVector(Claim(kVectorBytes), v); }
  // Into claimed bytes; returns the byte after.
  static std::byte* StoreVector(std::byte* at, const Vector4& v) {
    const float xyz[3] = {v.x, v.y, v.z};
    std::memcpy(at, xyz, sizeof xyz);
    return at + sizeof xyz;
  }
  void PutString(std::string_view s) {
    Put(static_cast<uint32_t>(s.size()));
    if (!s.empty()) std::memcpy(Claim(s.size()), s.data(), s.size());
  }
  // Overwrites a value written earlier at `at` (a header's sizes and hashes).
  template <class T>
  void PutAt(size_t at, T value) {
    static_assert(std::is_arithmetic_v<T>);
    std::memcpy(out_.data() + at, &value, sizeof value);
  }

  // Blanks `n` bytes written earlier at `at` (what is no part of the state).
  void BlankAt(size_t at, size_t n) { std::memset(out_.data() + at, 0, n); }

  size_t Size() const { return size_; }
  std::span<const std::byte> Written(size_t from) const { return {out_.data() + from, size_ - from}; }
  void Finish() { out_.resize(size_); }

 private:
  // Grows the buffer: within its capacity by small steps (each one fills
  // its new bytes with zeros first), beyond it to twice its size.
  void Grow(size_t needed) {
    constexpr size_t kStep = 4096;
    out_.resize(needed <= out_.capacity() ? std::min(needed + kStep, out_.capacity())
                                          : std::max(needed, 2 * out_.size()));
  }

  std::vector<std::byte>& out_;
  size_t size_ = 0;
};

class SnapshotReader {
 public:
  explicit SnapshotReader(std::span<const std::byte> in) : in_(in) {}

  // The next n bytes.
  const std::byte* Take(size_t n) {
    if (n > Left()) throw SnapshotError("the snapshot ends early");
    const std::byte* p = in_.data() + at_;
    at_ += n;
    return p;
  }
  template <class T>
  T Get() {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "flags are read by GetBool");
    T value;
    std::memcpy(&value, Take(sizeof value), sizeof value);
    return value;
  }
  bool GetBool() { return IsSet(Get<uint8_t>()); }
  // A flag written as one byte; any other value than 0 or 1 is damage.
  static bool IsSet(uint8_t b) {
    if (b > 1) throw SnapshotError("the snapshot holds a damaged flag");
    return b == 1;
  }
  // One of the enumeration's values from first to `last`.
  template <class E>
  E GetEnum(E last) {
    static_assert(std::is_enum_v<E>);
    const auto v = Get<std::underlying_type_t<E>>();
    if (v < 0 || v > static_cast<std::underlying_type_t<E>>(last))
      throw SnapshotError("the snapshot holds a value out of range");
    return static_cast<E>(v);
  }
  Vector4 GetPoint() { return LoadVector(Take(SnapshotWriter::kVectorBytes), 1); }
  Vector4 GetDirection() { return LoadVector(Take(SnapshotWriter::kVectorBytes), 0); }
  // From bytes taken; w as given.
  static Vector4 LoadVector(const std::byte* at, float w) {
    float xyz[3];
    std::memcpy(xyz, at, sizeof xyz);
    return {xyz[0], xyz[1], xyz[2], w};
  }
  // A count of things that take at least `each_bytes` of what is left.
  size_t GetCount(size_t each_bytes) {
    const auto n = Get<uint32_t>();
    if (static_cast<size_t>(n) * each_bytes > Left()) throw SnapshotError("the snapshot ends early");
    return n;
  }
  std::string_view GetString() {
    const size_t n = GetCount(1);
    return {reinterpret_cast<const char*>(Take(n)), n};
  }

  size_t Left() const { return in_.size() - at_; }

 private:
  std::span<const std::byte> in_;
  size_t at_ = 0;
};

// A 64-bit hash of the bytes, fast enough to run over a snapshot every
// frame: eight lanes, each folding in 16 bytes a step with one 64 x 64 ->
// 128-bit multiplication.
uint64_t HashBytes(std::span<const std::byte> bytes);

}  // namespace zv
