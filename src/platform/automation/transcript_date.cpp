/*
 * Answers a date request from a stored refusal or from the service, and writes one transcript line
 * either way. ApplySetting stores the refusal and the next SetDate uses it up without calling the
 * service; a second setting before that replaces the first.
 */
#include "platform/automation/transcript_date.h"

#include <cstdio>

#include "platform/ui/ansi_text.h"

namespace kiv::script {

bool TranscriptDate::ApplySetting(const Step& step) {
    if (step.kind != StepKind::SetDateRefuse) return false;
    DateAnswer refusal;
    // A word that RefusalOfWord gives no value for counts as Failed.
    refusal.refusal = RefusalOfWord(step.word).value_or(DateRefusal::Failed);
    refusal.detail = Utf8ToAnsi(step.text);
    refusal_ = refusal;
    return true;
}

DateAnswer TranscriptDate::SetDate(SystemDate& service, int year, int month, int day, const WhileWaiting& whileWaiting) {
    DateAnswer answer;
    if (refusal_) {
        answer = *refusal_;
        refusal_.reset();
    } else {
        answer = service.SetDate(year, month, day, whileWaiting);
    }
    line_(SetDateLine(year, month, day, answer));
    return answer;
}

std::string SetDateLine(int year, int month, int day, const DateAnswer& answer) {
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    std::string line = std::string("setdate ") + date + " ";
    if (answer.Set()) return line + "set";
    line += "refused " + std::string(RefusalWord(answer.refusal));
    if (!answer.detail.empty()) line += " " + QuoteText(AnsiToUtf8(answer.detail));
    return line;
}

}  // namespace kiv::script
