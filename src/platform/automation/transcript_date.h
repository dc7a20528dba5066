// Setting the system date in a scripted run: every request and its answer go into the
// transcript, and a `setdate refuse` step makes the next request be refused in the
// service's place. The script driver keeps one for the backend it runs on.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/automation/script_parser.h"
#include "platform/system_date.h"

namespace kiv::script {

class TranscriptDate {
public:
    explicit TranscriptDate(std::function<void(const std::string&)> line) : line_(std::move(line)) {}

    // Takes a `setdate refuse` step; false for any other.
    bool ApplySetting(const Step& step);
    // Refuses as a step said, or asks the service; writes "setdate YYYY-MM-DD ANSWER".
    DateAnswer SetDate(SystemDate& service, int year, int month, int day, const WhileWaiting& whileWaiting);

private:
    std::function<void(const std::string&)> line_;
    std::optional<DateAnswer> refusal_;
};

// "setdate 1995-03-14 set", "setdate 1995-03-14 refused denied", with the service's
// words quoted after a refusal that has them.
std::string SetDateLine(int year, int month, int day, const DateAnswer& answer);

}  // namespace kiv::script
