/*
 * Tests how a typed date is checked and how the dialog then sets the system date. CheckTypedDate
 * turns three texts into a date or returns the message to show, and the table fixes the order of
 * its checks. The SetDateRun tests type into the dialog under a script, once with no date service
 * on the platform and once with one that works on the run's own clock.
 */
#include "events/set_date_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "events/calendar_commands.h"
#include "../support/app_run.h"

namespace kiv::testing {
namespace {

struct DateRow {
    TypedDate typed;
    const char* message;  // nullptr: accepted
    CheckedDate date;
};

TEST(TypedDateChecks, GoDayMonthYearThenTheLengthOfTheMonth) {
    // The first failing check decides the message: 32/13/1988 is told about the day although month
    // and year are wrong too. The month's length comes last, so 31/4/1993 passes the three range
    // checks and is still an illegal day. Two digits such as 95 mean 1995, but 00 is refused
    // although 2026 is accepted. Leading blanks, a plus sign and trailing letters do not hinder
    // the reading, so " 07x" is 7.
    const DateRow rows[] = {
        {{"", "", ""}, "Illegal Day Was Entered", {}},
        {{"32", "13", "1988"}, "Illegal Day Was Entered", {}},
        {{"31", "13", "1988"}, "Illegal Month Was Entered", {}},
        {{"31", "0", "2000"}, "Illegal Month Was Entered", {}},
        {{"31", "12", "1988"}, "Illegal Year Was Entered", {}},
        {{"31", "12", "88"}, "Illegal Year Was Entered", {}},
        {{"31", "12", "00"}, "Illegal Year Was Entered", {}},
        {{"31", "4", "1993"}, "Illegal Day Was Entered", {}},
        {{"29", "2", "1995"}, "Illegal Day Was Entered", {}},
        {{"29", "2", "1996"}, nullptr, {1996, 2, 29}},
        {{"14", "3", "95"}, nullptr, {1995, 3, 14}},
        {{"1", "1", "1989"}, nullptr, {1989, 1, 1}},
        {{" 07x", "+3", "2026"}, nullptr, {2026, 3, 7}},
    };
    for (const DateRow& row : rows) {
        CheckedDate date;
        const char* message = CheckTypedDate(row.typed, date);
        std::string typed = row.typed.day + "/" + row.typed.month + "/" + row.typed.year;
        if (row.message) {
            EXPECT_STREQ(message, row.message) << typed;
            continue;
        }
        ASSERT_EQ(message, nullptr) << typed << ": " << message;
        EXPECT_EQ(date.year, row.date.year) << typed;
        EXPECT_EQ(date.month, row.date.month) << typed;
        EXPECT_EQ(date.day, row.date.day) << typed;
    }
}

class SetDateRun : public AppRunTest {};

// Without a service that sets the date, the date is not set, and nothing says it was.
TEST_F(SetDateRun, WithoutAServiceTheDateIsNotSetAndTheDialogStaysOpen) {
    // The dialog's fields run month, day, year (501, 502, 503), unlike TypedDate, which starts
    // with the day.
    std::string script =
        "dialog DLG_ENTERDATE\ntype 501 \"3\"\ntype 502 \"14\"\ntype 503 \"1995\"\nclick 1\n"
        "message \"System Date NOT Changed\" \"The System's Time Service Could Not Be Reached\" icon exclamation\n"
        "answer ok\ndialog DLG_ENTERDATE\nclick 2\n";
    int code = Run(script, [&] { return SetSystemDateDialog(kiv, kNoWindow); });
    EXPECT_EQ(code, 0) << Transcript();
    EXPECT_EQ(kiv.app.SystemDateChanged, 0);
    EXPECT_EQ(kiv.clock().Now().year, 1993);
}

TEST_F(SetDateRun, ADateSetClosesWith1AndMarksTheChange) {
    // The platform gets only a raw pointer, so the test owns the service and declares it outside
    // the body to keep it alive through the whole run.
    std::unique_ptr<SystemDate> service;
    std::string script = "dialog DLG_ENTERDATE\ntype 501 \"3\"\ntype 502 \"14\"\ntype 503 \"95\"\nclick 1\n";
    int code = Run(script, [&] {
        service = MakeSystemDate(kiv.clock());
        kiv.platform.systemDate = service.get();
        return SetSystemDateDialog(kiv, kNoWindow);
    });
    EXPECT_EQ(code, 1) << Transcript();
    EXPECT_EQ(kiv.app.SystemDateChanged, 1);
    LocalTime now = kiv.clock().Now();
    EXPECT_EQ(now.year, 1995);
    EXPECT_EQ(now.month, 3);
    EXPECT_EQ(now.day, 14);
    // Only the date moves; the time of day stays at the 8 o'clock the run started with.
    EXPECT_EQ(now.hour, 8);
}

}  // namespace
}  // namespace kiv::testing
