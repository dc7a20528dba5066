// A profile kept in memory: names match without regard to case, values are cut to the
// caller's buffer, every read and write is recorded, and writes of chosen keys fail.
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/profile.h"

namespace kiv::testing {

class FakeProfile : public Profile {
public:
    std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::size_t bufferSize) override {
        reads.push_back(key);
        auto found = values.find(Name(section, key));
        std::string value = found == values.end() ? defaultValue : found->second;
        if (bufferSize == 0) return {};
        if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
        return value;
    }
    int GetInt(const std::string& section, const std::string& key, int defaultValue) override {
        reads.push_back(key);
        auto found = values.find(Name(section, key));
        if (found == values.end()) return defaultValue;
        try {
            return std::stoi(found->second);
        } catch (...) {
            return defaultValue;
        }
    }
    bool WriteString(const std::string& section, const std::string& key, const std::string& value) override {
        writes.push_back({key, value});
        if (failingKeys.count(Lower(key))) return false;
        values[Name(section, key)] = value;
        return true;
    }

    // All or nothing, as the INI profile writes them: a failing key among them writes none.
    bool WriteStrings(const std::string& section, const std::vector<std::pair<std::string, std::string>>& keys) override {
        ++batches;
        for (const auto& [key, value] : keys) {
            if (failingKeys.count(Lower(key))) return false;
        }
        for (const auto& [key, value] : keys) WriteString(section, key, value);
        return true;
    }

    void Set(const std::string& section, const std::string& key, const std::string& value) {
        values[Name(section, key)] = value;
    }
    // The stored value, or "<missing>".
    std::string Get(const std::string& section, const std::string& key) const {
        auto found = values.find(Name(section, key));
        return found == values.end() ? "<missing>" : found->second;
    }
    void FailWritesOf(const std::string& key) { failingKeys.insert(Lower(key)); }

    std::vector<std::string> reads;
    std::vector<std::pair<std::string, std::string>> writes;  // key, value
    int batches = 0;                                          // calls of WriteStrings

private:
    static std::string Lower(std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }
    static std::string Name(const std::string& section, const std::string& key) {
        return Lower(section) + "\n" + Lower(key);
    }

    std::map<std::string, std::string> values;
    std::set<std::string> failingKeys;
};

}  // namespace kiv::testing
