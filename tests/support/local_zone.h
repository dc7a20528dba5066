// The local time zone of the process while an object lives; the one before comes back after.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace kiv::testing {

class LocalZone {
public:
    explicit LocalZone(const char* zone) {
        if (const char* was = std::getenv("TZ")) old_ = was, hadOld_ = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalZone() {
        if (hadOld_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::string old_;
    bool hadOld_ = false;
};

}  // namespace kiv::testing
