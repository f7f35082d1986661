#pragma once
// The persistent key-value store of 32-bit integers that the game's progress lives in.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Store {
  public:
    virtual ~Store() = default;

    // Writes value under key; durable when the call returns.
    virtual void set_int(std::string_view key, std::int32_t value) = 0;
    // Reads key, or fallback when the key was never written.
    virtual std::int32_t get_int(std::string_view key, std::int32_t fallback) const = 0;
    // Reads key, 0 when it was never written.
    std::int32_t get_int(std::string_view key) const { return get_int(key, 0); }

    virtual bool has(std::string_view key) const = 0;
    // Every key and value, sorted by key (for the driver's dump and for tests).
    virtual std::vector<std::pair<std::string, std::int32_t>> entries() const = 0;
};

// A store that lives as long as the process: headless runs and tests.
class MemoryStore final : public Store {
  public:
    void set_int(std::string_view key, std::int32_t value) override {
        values_[std::string(key)] = value;
    }
    std::int32_t get_int(std::string_view key, std::int32_t fallback) const override {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : it->second;
    }
    using Store::get_int;
    bool has(std::string_view key) const override { return values_.find(key) != values_.end(); }
    std::vector<std::pair<std::string, std::int32_t>> entries() const override {
        return {values_.begin(), values_.end()};
    }

  private:
    std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace eng
