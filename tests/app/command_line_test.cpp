// Kiv's command line: options, the start-up words with the reset letter, errors, verbs.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"

namespace kiv {
namespace {

// Feeds argument lists to ParseCommandLine and compares the fields of the CommandLine that comes
// back: action, folder choice, start-up words, verb, autostart state and error text. The tests go
// through Parse, which supplies Kiv's own verb table unless a test passes another. Most of them
// are tables of cases, so a new rule of the parser usually means a new row. The start-up words are
// checked a second time with IsResetWord and HasResetLetter, because the start-up reads them after
// the parser and the two must agree on what resets.
CommandLine Parse(std::vector<std::string> arguments, std::span<const std::string_view> verbs = KnownVerbs()) {
    return ParseCommandLine(arguments, verbs);
}

TEST(CommandLineTest, OptionsAndWordsGiveTheActionTheFolderAndTheStartupWords) {
    struct Case {
        std::vector<std::string> arguments;
        CommandAction action;
        DataFolderChoice folder;
        std::string dataDir;
        std::string words;
    };
    using A = CommandAction;
    using F = DataFolderChoice;
    // Unnamed stands for no --data-dir, Default for the bare option and Named for one with a
    // folder, the one choice that fills dataDir. The last --data-dir wins: "--data-dir=a
    // --data-dir" ends as Default with an empty dataDir, so the earlier name has to be cleared. Of
    // two reset words the first is kept, "-n" from "-n N".
    const Case cases[] = {
        {{}, A::Start, F::Unnamed, "", ""},
        // The reset word, and only it, goes on to the start-up, as it was written.
        {{"N"}, A::Start, F::Unnamed, "", "N"},
        {{"-N"}, A::Start, F::Unnamed, "", "-N"},
        {{"-n", "N"}, A::Start, F::Unnamed, "", "-n"},
        {{"/n"}, A::Start, F::Unnamed, "", "/n"},
        {{"--data-dir"}, A::Start, F::Default, "", ""},
        {{"--data-dir=/srv/kiv", "N"}, A::Start, F::Named, "/srv/kiv", "N"},
        {{"--data-dir=."}, A::Start, F::Named, ".", ""},
        {{"--data-dir", "N"}, A::Start, F::Default, "", "N"},
        {{"N", "--data-dir=rel"}, A::Start, F::Named, "rel", "N"},
        {{"--data-dir=a", "--data-dir"}, A::Start, F::Default, "", ""},
        {{"--", "N"}, A::Start, F::Unnamed, "", "N"},
        {{"--help"}, A::Help, F::Unnamed, "", ""},
        {{"-h"}, A::Help, F::Unnamed, "", ""},
        {{"--version"}, A::Version, F::Unnamed, "", ""},
        {{"-V"}, A::Version, F::Unnamed, "", ""},
        // --help wins over whatever follows it.
        {{"--help", "--bogus"}, A::Help, F::Unnamed, "", ""},
        {{"N", "--version", "--autostart", "maybe"}, A::Version, F::Unnamed, "", "N"},
    };
    for (const Case& c : cases) {
        // Brackets around each argument keep an empty list, or an argument with blanks in it,
        // readable in a failure.
        std::string shown;
        for (const std::string& a : c.arguments) shown += "[" + a + "]";
        SCOPED_TRACE("arguments " + shown);
        CommandLine line = Parse(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.dataFolder, c.folder);
        EXPECT_EQ(line.dataDir, c.dataDir);
        EXPECT_EQ(line.startupWords, c.words);
        // The rows are valid lines, so no error may be left over. The row with "--autostart maybe"
        // shows that the parse ends at --version, before the bad value is looked at.
        EXPECT_EQ(line.error, "");
    }
}

// The start-up still finds the reset letter in the words the parser hands on, and only there:
// "--version" and "--data-dir=/home/ann" hold an n, but an option is no start-up word.
TEST(CommandLineTest, TheResetLetterComesFromTheStartupWordsOnly) {
    // The bare --data-dir in front shows that it does not swallow the next word as its folder.
    for (const char* word : {"N", "n", "-N", "-n", "/N", "/n"}) {
        EXPECT_TRUE(IsResetWord(word)) << word;
        EXPECT_TRUE(HasResetLetter(Parse({"--data-dir", word}).startupWords)) << word;
    }
    // "now" is refused here although HasResetLetter finds an n in it; the parser's whole-word rule
    // is what keeps such a word from resetting.
    for (const char* word : {"now", "NN", "--N", "-", "", "/", "N/"}) EXPECT_FALSE(IsResetWord(word)) << word;
    // HasResetLetter accepts an n inside a longer text, so "/home/ann", or the "on" of
    // --autostart, would reset if it leaked into startupWords.
    EXPECT_FALSE(HasResetLetter(Parse({"--data-dir=/home/ann"}).startupWords));
    EXPECT_FALSE(HasResetLetter(Parse({"--autostart", "on"}).startupWords));
}

TEST(CommandLineTest, AutostartTakesOnOrOffInEitherForm) {
    struct Case {
        std::vector<std::string> arguments;
        bool on;
    };
    // In the last row --autostart follows a bare --data-dir and is still read as an option, not as
    // the folder.
    const Case cases[] = {
        {{"--autostart", "on"}, true},
        {{"--autostart=off"}, false},
        {{"--data-dir", "--autostart", "off"}, false},
    };
    for (const Case& c : cases) {
        CommandLine line = Parse(c.arguments);
        // The first argument serves as the label; it exists because no row of the table is empty.
        EXPECT_EQ(line.action, CommandAction::Autostart) << c.arguments[0];
        EXPECT_EQ(line.autostartOn, c.on) << c.arguments[0];
    }
    CommandLine withFolder = Parse({"--data-dir=/x", "--autostart", "on"});
    EXPECT_EQ(withFolder.dataFolder, DataFolderChoice::Named);
    EXPECT_EQ(withFolder.dataDir, "/x");
}

TEST(CommandLineTest, AWrongCommandLineIsAnErrorThatNamesTheFault) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // Error texts are compared whole, so a changed wording in the parser has to be changed here
    // too. The near verbs cover swapped letters (lsit), one too many (duee), one too few (ad) and
    // a wrong case (Due).
    const Case cases[] = {
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"-x"}, "invalid option -- 'x'"},
        {{"N", "--helpme"}, "unrecognized option '--helpme'"},
        {{"--data-dir="}, "option '--data-dir=' needs a folder after the '='"},
        {{"--autostart"}, "option '--autostart' requires an argument: on or off"},
        {{"--autostart", "yes"}, "invalid argument 'yes' for '--autostart': on or off"},
        {{"--autostart="}, "invalid argument '' for '--autostart': on or off"},
        // An error stops the parse: a later --help does not start anything either.
        {{"--bogus", "--help"}, "unrecognized option '--bogus'"},
        {{"--version=2"}, "unrecognized option '--version=2'"},
        // A folder after a blank would be taken for a verb: the form to write is shown.
        {{"--data-dir", "/srv/kiv"}, "option '--data-dir' takes its folder after an '=': write --data-dir=/srv/kiv"},
        {{"--data-dir", "lsit"}, "option '--data-dir' takes its folder after an '=': write --data-dir=lsit"},
        // A word that is no verb never starts Kiv; a near one is named.
        {{"lsit"}, "unknown verb 'lsit'; did you mean 'list'?"},
        {{"duee"}, "unknown verb 'duee'; did you mean 'due'?"},
        {{"Due"}, "unknown verb 'Due'; did you mean 'due'?"},
        {{"ad"}, "unknown verb 'ad'; did you mean 'add'?"},
        {{"now"}, "unknown verb 'now'"},
        {{"calendar"}, "unknown verb 'calendar'"},
        {{"x"}, "unknown verb 'x'"},
        {{"-"}, "unknown verb '-'"},
        {{"--", "--help"}, "unknown verb '--help'"},
        {{"N", "now"}, "unknown verb 'now'"},
        {{"N", "list"}, "the verb 'list' comes before the reset word, not after it"},
    };
    for (const Case& c : cases) {
        CommandLine line = Parse(c.arguments);
        EXPECT_EQ(line.action, CommandAction::Error) << c.arguments[0];
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLineTest, TheFirstWordThatNamesAVerbTakesTheRestUnparsed) {
    // A table of two verbs makes the test independent of Kiv's own. After "export" the parser must
    // stop looking: "--format" would otherwise be an unrecognized option and "N" a reset word.
    const std::string_view verbs[] = {"list", "export"};
    CommandLine line = Parse({"--data-dir=/d", "export", "--format", "ics", "N"}, verbs);
    EXPECT_EQ(line.action, CommandAction::Verb);
    EXPECT_EQ(line.verb, "export");
    EXPECT_EQ(line.verbArguments, (std::vector<std::string>{"--format", "ics", "N"}));
    EXPECT_EQ(line.dataDir, "/d");
    // Kiv's own verbs are known without being named; "--" ends the options, not the verbs.
    EXPECT_EQ(Parse({"due"}).action, CommandAction::Verb);
    EXPECT_EQ(Parse({"--", "due"}).action, CommandAction::Verb);
    EXPECT_EQ(Parse({"--data-dir", "due"}).action, CommandAction::Verb);
    // One letter more than "list" is no match: verbs are compared as whole words.
    EXPECT_EQ(Parse({"lists"}).action, CommandAction::Error);
}

TEST(CommandLineTest, HelpAndVersionTextsHaveTheUsualForm) {
    std::string usage = UsageText("kiv");
    // rfind with position 0 can match at the start alone, so this tests a prefix.
    EXPECT_EQ(usage.rfind("Usage: kiv [OPTION]...", 0), 0u);
    for (const char* option : {"--data-dir[=DIR]", "--autostart on|off", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // The version number after the prefix is left open, so a new release does not break the test.
    EXPECT_EQ(VersionText().rfind("kiv (Kiv) ", 0), 0u);
    EXPECT_EQ(TryHelpText("kiv"), "Try 'kiv --help' for more information.\n");
}

}  // namespace
}  // namespace kiv
