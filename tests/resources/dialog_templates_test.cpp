/*
 * Checks the dialog templates as plain data, without opening a window: which ones there are, where
 * their controls lie, and what ids, kinds, texts, styles and fonts they have. Dialog finds a
 * template by name and ControlsWithId picks controls out of it, while the general rules run over
 * AllDialogTemplates or kDialogNames. Many ids come from the headers of the dialog code itself, so
 * a change there that the templates do not follow makes a test fail. The tests share only constant
 * data and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "events/due_list_dialog.h"
#include "events/event_entry.h"
#include "events/event_entry_rules.h"
#include "events/event_list.h"
#include "events/priority_dialog.h"
#include "events/search_dialogs.h"
#include "events/show_event_dialog.h"
#include "resources/resources.h"
#include "settings/option_dialogs.h"

namespace kiv {
namespace {

// The full list the resources are compared with. A template that is added, removed or renamed has
// to be changed here too, or AllTemplatesAreListedOnceEach fails.
const std::vector<std::string_view> kDialogNames = {
    "DLG_SHOWDATE",   "DLG_MULTIDATES",  "DLG_EDITDATE",   "DLG_CATAGORY",    "DLG_PRIORITY",   "DLG_LISTDATE",
    "DLG_SEARCH",     "DLG_GETSEARCH",   "DLG_MONTH",      "DLG_ENTERDATE",   "DLG_SETOPTIONS", "DLG_WEEKEND",
    "DLG_ONEWEEKDAY", "DLG_TICKLEREDIT", "DLG_ONETICKLER", "DLG_LISTTICKLER", "DLG_LISTJOB",    "DLG_JOBTYPE",
    "DLG_COMPANYJOB", "DLG_LOGLIST",     "DLG_PRINTERBOX", "DLG_ABOUT",       "DLG_HOW",        "DLG_HOW2",
};

// Throws on an unknown name, so the test fails with that name in the message and does not go on
// with a null pointer.
const DialogTemplate& Dialog(std::string_view name) {
    const DialogTemplate* found = FindDialogTemplate(name);
    if (!found) throw std::runtime_error("no template " + std::string(name));
    return *found;
}

// The controls of a template with the given id, in template order.
std::vector<const ControlTemplate*> ControlsWithId(const DialogTemplate& dialog, int id) {
    std::vector<const ControlTemplate*> found;
    // The pointers lead into the template's own list of controls and are good only as long as the
    // template is. No match gives an empty list, which the callers check through its size.
    for (const ControlTemplate& control : dialog.controls) {
        if (control.id == id) found.push_back(&control);
    }
    return found;
}

// Frames, static texts and icons fall under the default. They may share an id with another
// control, which the test of unique ids relies on. A new kind of control that the user can operate
// must be added here.
bool TakesInput(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
    case ControlKind::Edit:
    case ControlKind::ListBox:
    case ControlKind::OwnerDraw: return true;
    default: return false;
    }
}

// The exclusive edges make neighbours easy to compare: a control at x 4 with width 24 ends at 28,
// and the next one may begin at 28.
struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
};

Box BoxOf(const ControlTemplate& c) { return {c.x, c.y, c.x + c.cx, c.y + c.cy}; }

// Strict comparisons, so controls that only touch do not overlap.
bool Intersect(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Equal edges count as inside, so a control may reach right up to the border of its dialog or
// frame.
bool Contains(const Box& outer, const Box& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A button's or static's text as the user reads it: "&&" is one "&", a single "&" marks the
// access key and does not show.
std::string Shown(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Steps over the marker and takes the character behind it, which for "&&" is the second
        // "&": "A && B" becomes "A & B" and "&Quit" becomes "Quit". A lone "&" at the very end has
        // nothing behind it and stays.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// Names a control in failure messages. The text is cut at 30 characters because some of the static
// texts run over many lines.
std::string Describe(const ControlTemplate& c) {
    return "control " + std::to_string(c.id) + " \"" + std::string(c.text.substr(0, 30)) + "\"";
}

TEST(DialogTemplates, EveryNamedTemplateIsFoundWhateverTheCase) {
    for (std::string_view name : kDialogNames) {
        SCOPED_TRACE(std::string(name));
        const DialogTemplate* exact = FindDialogTemplate(name);
        ASSERT_NE(exact, nullptr);
        EXPECT_EQ(exact->name, name);
        // Only the lower-case spelling is tried besides the exact one, and it must give the very
        // same template, not a copy. The cast to unsigned char is needed because tolower is
        // undefined for negative values.
        std::string lower(name);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_EQ(FindDialogTemplate(lower), exact);
    }
    // "DLG_HOW3" differs from existing names only at its end, so a lookup that compares just the
    // beginning would be caught. The empty name must not match either.
    EXPECT_EQ(FindDialogTemplate("DLG_NOSUCH"), nullptr);
    EXPECT_EQ(FindDialogTemplate("DLG_HOW3"), nullptr);
    EXPECT_EQ(FindDialogTemplate(""), nullptr);
}

TEST(DialogTemplates, AllTemplatesAreListedOnceEach) {
    std::set<std::string_view> names;
    // A set drops duplicates, so a template listed twice makes the set smaller than the list.
    // Comparing with kDialogNames then finds names that are missing or not expected.
    for (const DialogTemplate* dialog : AllDialogTemplates()) names.insert(dialog->name);
    EXPECT_EQ(names.size(), AllDialogTemplates().size());
    EXPECT_EQ(names, std::set<std::string_view>(kDialogNames.begin(), kDialogNames.end()));
}

TEST(DialogTemplates, ControlsLieInsideTheirDialogAndDoNotOverlap) {
    for (const DialogTemplate* dialog : AllDialogTemplates()) {
        SCOPED_TRACE(std::string(dialog->name));
        // Without this an empty template would pass, as the loops below would have nothing to
        // check.
        ASSERT_FALSE(dialog->controls.empty());
        const Box client{0, 0, dialog->cx, dialog->cy};
        for (std::size_t i = 0; i < dialog->controls.size(); ++i) {
            const ControlTemplate& a = dialog->controls[i];
            EXPECT_GT(a.cx, 0) << Describe(a);
            EXPECT_GT(a.cy, 0) << Describe(a);
            EXPECT_TRUE(Contains(client, BoxOf(a))) << Describe(a) << " lies outside";
            // Starting behind the first control checks each pair once and never a control against
            // itself.
            for (std::size_t j = i + 1; j < dialog->controls.size(); ++j) {
                const ControlTemplate& b = dialog->controls[j];
                // Controls that are apart need no further check. For the rest it matters which one
                // is the frame, so both directions are tried.
                if (!Intersect(BoxOf(a), BoxOf(b))) continue;
                // Only a group box may share room with another control, and only by
                // framing it whole.
                const bool framed = (a.kind == ControlKind::GroupBox && Contains(BoxOf(a), BoxOf(b))) ||
                                    (b.kind == ControlKind::GroupBox && Contains(BoxOf(b), BoxOf(a)));
                EXPECT_TRUE(framed) << Describe(a) << " overlaps " << Describe(b);
            }
        }
    }
}

TEST(DialogTemplates, ControlsThatTakeInputHaveTheirOwnIds) {
    for (const DialogTemplate* dialog : AllDialogTemplates()) {
        SCOPED_TRACE(std::string(dialog->name));
        // A multiset keeps repeated ids, so that they can be counted below; the set made from it
        // later visits each id once.
        std::multiset<int> ids;
        int defaults = 0;
        for (const ControlTemplate& control : dialog->controls) {
            // The rule covers only controls the user operates. A frame may have the id of a
            // button, as 210 in the event dialog shows.
            if (!TakesInput(control.kind)) continue;
            EXPECT_GE(control.id, 0) << Describe(control);
            ids.insert(control.id);
            if (control.kind == ControlKind::DefPushButton) ++defaults;
        }
        for (int id : std::set<int>(ids.begin(), ids.end())) {
            // In the calendar, day cell 2 and "Quit" share the cancel command's id.
            const std::size_t allowed = dialog->name == "DLG_MONTH" && id == 2 ? 2 : 1;
            EXPECT_EQ(ids.count(id), allowed) << "id " << id;
        }
        // No more than one button can be the default; a template may also do without one.
        EXPECT_LE(defaults, 1);
    }
}

TEST(DialogTemplates, IconControlsNameIconsThatExist) {
    // The count shows that the loop really came across the icons. Without it the test would also
    // pass if no template had any. An icon control carries the name of its icon in its text.
    int icons = 0;
    for (const DialogTemplate* dialog : AllDialogTemplates()) {
        for (const ControlTemplate& control : dialog->controls) {
            if (control.kind != ControlKind::Icon) continue;
            ++icons;
            EXPECT_NE(FindIcon(control.text), nullptr) << dialog->name << " " << Describe(control);
        }
    }
    EXPECT_EQ(icons, 10 + 2);  // the category dialog's ten, the about box's two
}

TEST(DialogTemplates, ListBoxesHoldTheirLongestLine) {
    // Fixed-pitch lines at 4 dialog units a character, and room for the scroll bar.
    struct Case {
        std::string_view dialog;
        int characters;
    };
    // The sums follow the columns of a line. For the job list 7 + 2 + 30 + 3 + 30 + 1 is 73
    // characters, so the box must be at least 4 * 73 + 10 = 302 units wide. Change the sum here
    // when a column changes.
    const Case cases[] = {
        {"DLG_MULTIDATES", 14 + 42},               // date columns and the notice
        {"DLG_LISTDATE", 21 + 42},                 // number, date and early notice, and the notice
        {"DLG_LISTTICKLER", 11 + 30},              // weekday and text
        {"DLG_LISTJOB", 7 + 2 + 30 + 3 + 30 + 1},  // number, name and (description)
        {"DLG_LOGLIST", 8 + 2 + 10 + 7 + 2 + 8},   // date, time, action and span
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog));
        // The list boxes of all five dialogs use the same id, so one constant finds each of them.
        const std::vector<const ControlTemplate*> lists = ControlsWithId(Dialog(c.dialog), kEventListBox);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0]->kind, ControlKind::ListBox);
        // The width is counted in characters, which holds only for a fixed-pitch font; the columns
        // would not line up in another one either.
        EXPECT_TRUE(lists[0]->flags & CF_FIXEDFONT);
        EXPECT_TRUE(lists[0]->flags & CF_NOTIFY);
        // A box that sorts would not keep the order in which the lines are added.
        EXPECT_FALSE(lists[0]->flags & CF_SORT);
        EXPECT_GE(lists[0]->cx, 4 * c.characters + 10);
    }
}

TEST(DialogTemplates, EventDialogSharesId210BetweenFrameAndButton) {
    const DialogTemplate& dialog = Dialog("DLG_SHOWDATE");
    EXPECT_EQ(dialog.caption, "Event");
    EXPECT_TRUE(dialog.style & DS_SYSMODAL);
    // The order counts as well: the frame comes before the button in the template. Code that looks
    // for this id must therefore tell the two apart by their kind.
    const std::vector<const ControlTemplate*> shared = ControlsWithId(dialog, kShowDeleteAndSave);
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0]->kind, ControlKind::GroupBox);
    EXPECT_EQ(shared[0]->text, "Notice");
    EXPECT_EQ(shared[1]->kind, ControlKind::PushButton);
    // Compared as the user reads it, so the text in the template has to spell the "&" in a way
    // that shows.
    EXPECT_EQ(Shown(shared[1]->text), "Delete & Save");
    // The notice text lies inside its frame "Notice".
    const std::vector<const ControlTemplate*> notice = ControlsWithId(dialog, kShowNoticeText);
    ASSERT_EQ(notice.size(), 1u);
    // The overlap test allows a control to lie in a frame but does not ask for it. This line makes
    // sure that the notice really is framed.
    EXPECT_TRUE(Contains(BoxOf(*shared[0]), BoxOf(*notice[0])));
}

TEST(DialogTemplates, CalendarHasFortyTwoDayCellsAndQuitSharesId2) {
    const DialogTemplate& dialog = Dialog("DLG_MONTH");
    // Wide enough for the weekday heading in the desktop's font, the grid centred in it.
    EXPECT_EQ(dialog.cx, 176);
    EXPECT_EQ(dialog.cy, 187);
    EXPECT_EQ(dialog.caption, "September 9999");
    int cells = 0;
    for (const ControlTemplate& control : dialog.controls) {
        if (control.kind != ControlKind::OwnerDraw) continue;
        SCOPED_TRACE("cell " + std::to_string(control.id));
        ASSERT_GE(control.id, 0);
        ASSERT_LT(control.id, 42);
        // The id is the place in the grid, counted by rows of seven. Cell 10 is in column 3 of row
        // 1, at x 4 + 72 = 76 and y 21 + 23 = 44; the last one, 41, is at 148 and 136.
        EXPECT_EQ(control.x, 4 + 24 * (control.id % 7));
        EXPECT_EQ(control.y, 21 + 23 * (control.id / 7));
        EXPECT_EQ(control.cx, 24);
        EXPECT_EQ(control.cy, 23);
        ++cells;
    }
    // The loop checks only the cells it finds, so a missing one would go unnoticed without the
    // count.
    EXPECT_EQ(cells, 42);

    const std::vector<const ControlTemplate*> two = ControlsWithId(dialog, 2);
    // The day cell comes first in the template and the button second. Since both have the id 2,
    // only the kind tells them apart.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->kind, ControlKind::OwnerDraw);
    EXPECT_EQ(two[1]->kind, ControlKind::DefPushButton);
    EXPECT_EQ(Shown(two[1]->text), "Quit");

    const std::vector<const ControlTemplate*> rule = ControlsWithId(dialog, 159);
    ASSERT_EQ(rule.size(), 1u);
    EXPECT_EQ(rule[0]->text, std::string(84, '-'));
    EXPECT_TRUE(rule[0]->flags & CF_NOWORDWRAP);  // longer than the dialog: cut, not wrapped
}

TEST(DialogTemplates, CaptionsStylesAndFonts) {
    struct Case {
        std::string_view dialog;
        std::string_view caption;
        std::uint32_t style;
        std::string_view font;
        int points;
    };
    // The two usual combinations; the second has no system menu. The styles are compared as whole
    // values, so a flag too many fails just as a missing one does.
    const std::uint32_t modal = DS_CAPTION | DS_MODALFRAME | DS_SYSMENU;
    const std::uint32_t noMenu = DS_CAPTION | DS_MODALFRAME;
    // An empty font name with 0 points stands for a template that names no font of its own. In
    // this table only the event dialog is system modal, and only the about box has no caption.
    const Case cases[] = {
        {"DLG_SHOWDATE", "Event", noMenu | DS_SYSMODAL, "", 0},
        {"DLG_MULTIDATES", "Current and Pending Events", noMenu, "Terminal", 9},
        {"DLG_EDITDATE", "Add / Edit  Event", modal, "", 0},
        {"DLG_CATAGORY", "Catagory", modal, "", 0},
        {"DLG_PRIORITY", "Display Priority", modal, "", 0},
        {"DLG_LISTDATE", "Event List", modal, "Terminal", 9},
        {"DLG_SEARCH", "Date List Parameter", modal, "", 0},
        {"DLG_GETSEARCH", "Search Options", modal, "", 0},
        {"DLG_MONTH", "September 9999", modal, "", 0},
        {"DLG_ENTERDATE", "Set System Date", modal, "", 0},
        {"DLG_SETOPTIONS", "Program Options", noMenu, "", 0},
        {"DLG_WEEKEND", "Weekend Days", modal, "", 0},
        {"DLG_ONEWEEKDAY", "Weekday", modal, "", 0},
        {"DLG_TICKLEREDIT", "Tickler Event", modal, "", 0},
        {"DLG_ONETICKLER", "Tickler", modal, "", 0},
        {"DLG_LISTTICKLER", "Tickler List", modal, "", 0},
        {"DLG_LISTJOB", "Jobs", modal, "", 0},
        {"DLG_JOBTYPE", "Work Type", modal, "", 0},
        {"DLG_COMPANYJOB", "Company", modal, "", 0},
        {"DLG_LOGLIST", "Log Times", noMenu, "Helv", 10},
        {"DLG_PRINTERBOX", "Date Kiv", modal, "", 0},
        {"DLG_ABOUT", "", DS_MODALFRAME, "", 0},
        {"DLG_HOW", "How", noMenu, "", 0},
        {"DLG_HOW2", "How", noMenu, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog));
        const DialogTemplate& dialog = Dialog(c.dialog);
        EXPECT_EQ(dialog.caption, c.caption);
        EXPECT_EQ(dialog.style, c.style);
        EXPECT_EQ(dialog.fontFace, c.font);
        EXPECT_EQ(dialog.fontPoints, c.points);
    }
}

// Only these five have their place fixed by a test. The others may be moved as long as their
// controls still fit.
TEST(DialogTemplates, PlacedDialogsKeepTheirPositionsAndSizes) {
    struct Case {
        std::string_view dialog;
        int x, y, cx, cy;
    };
    const Case cases[] = {
        {"DLG_SETOPTIONS", 23, 31, 192, 146}, {"DLG_WEEKEND", 114, 15, 111, 153}, {"DLG_ABOUT", 69, 7, 148, 182},
        {"DLG_HOW", 18, 30, 173, 147},        {"DLG_HOW2", 18, 30, 163, 151},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog));
        const DialogTemplate& dialog = Dialog(c.dialog);
        EXPECT_EQ(dialog.x, c.x);
        EXPECT_EQ(dialog.y, c.y);
        EXPECT_EQ(dialog.cx, c.cx);
        EXPECT_EQ(dialog.cy, c.cy);
    }
}

// Every control a dialog procedure names by its own id constant is in that dialog's
// template, once, and of the kind the procedure treats it as.
TEST(DialogTemplates, ProceduresFindTheControlsTheyName) {
    using enum ControlKind;
    struct Case {
        std::string_view dialog;
        int id;
        ControlKind kind;
    };
    // A vector and not an array, because the loops below add the controls whose ids come from
    // lists in the dialog code.
    std::vector<Case> cases = {
        {"DLG_SHOWDATE", kShowRecordText, CentredText},
        {"DLG_SHOWDATE", kShowEarlyText, CentredText},
        {"DLG_SHOWDATE", kShowDateText, CentredText},
        {"DLG_SHOWDATE", kShowNoticeText, CentredText},
        {"DLG_SHOWDATE", kShowDeleteOnly, PushButton},
        {"DLG_SHOWDATE", kShowDeleteAndSave, PushButton},
        {"DLG_SHOWDATE", kShowDontDelete, DefPushButton},
        {"DLG_MULTIDATES", kDueListBox, ListBox},
        {"DLG_MULTIDATES", kDueListHeader, LeftText},
        {"DLG_MULTIDATES", kDueListContinue, DefPushButton},
        {"DLG_EDITDATE", kEntryLeftField, Edit},
        {"DLG_EDITDATE", kEntryMiddleField, Edit},
        {"DLG_EDITDATE", kEntryRightField, Edit},
        {"DLG_EDITDATE", kEntryLeftLabel, RightText},
        {"DLG_EDITDATE", kEntryMiddleLabel, RightText},
        {"DLG_EDITDATE", kEntryRightLabel, RightText},
        {"DLG_EDITDATE", kEntryEarlyField, Edit},
        {"DLG_EDITDATE", kEntryNoticeField, Edit},
        {"DLG_EDITDATE", kEntryRecordText, CentredText},
        {"DLG_EDITDATE", kEntryCategoryText, LeftText},
        {"DLG_EDITDATE", kEntryPriorityText, CentredText},
        {"DLG_PRIORITY", kPriorityCategoryText, CentredText},
        {"DLG_LISTDATE", kEventListBox, ListBox},
        {"DLG_LISTDATE", kEventListHeading, LeftText},
        {"DLG_SEARCH", kScopeAllButton, RadioButton},
        {"DLG_SEARCH", kScopeDayButton, RadioButton},
        {"DLG_SEARCH", kScopeMonthButton, RadioButton},
        {"DLG_SEARCH", kScopeYearButton, RadioButton},
        {"DLG_SETOPTIONS", kOptionsNoticeSwitch, RadioButton},
    };
    // Taken from the same tables the dialogs offer their choices from, so a new category or
    // priority without a radio button in the template fails here.
    for (const CategoryChoice& choice : CategoryChoices()) cases.push_back({"DLG_CATAGORY", choice.radio, RadioButton});
    for (const PriorityChoice& choice : PriorityChoices()) cases.push_back({"DLG_PRIORITY", choice.radio, RadioButton});
    // Each value field needs its label as well, and the label's id is worked out from the field's
    // by SearchLabelOf.
    for (int field : kSearchValueFields) {
        cases.push_back({"DLG_GETSEARCH", field, Edit});
        cases.push_back({"DLG_GETSEARCH", SearchLabelOf(field), RightText});
    }
    for (int button : kOptionsDisplayButtons) cases.push_back({"DLG_SETOPTIONS", button, RadioButton});
    // The ids of the weekend boxes must follow each other without a gap from Monday to Sunday, or
    // this loop asks for a control that is not there.
    for (int box = kWeekendMondayBox; box <= kWeekendSundayBox; ++box) cases.push_back({"DLG_WEEKEND", box, CheckBox});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " id " + std::to_string(c.id));
        int ofKind = 0;
        // Counts only controls of the expected kind among those with the id. The delete-and-save
        // button therefore passes with 1 although the frame "Notice" has the same id.
        for (const ControlTemplate* control : ControlsWithId(Dialog(c.dialog), c.id)) ofKind += control->kind == c.kind;
        EXPECT_EQ(ofKind, 1);
    }
}

// Key controls: the id, kind and exact text the dialog procedures and scripts rely on.
// The letter after a single "&", lower case; 0 for none ("&&" is a plain "&").
char AccessKey(std::string_view text) {
    // The loop stops one short of the end, so a lone "&" there marks nothing. In "A && &B" the
    // pair is skipped as a whole and the result is "b"; without the extra step the second "&" of
    // the pair would be taken for a marker.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        // Lower case, because the keyboard makes no difference here: "&Save" and "&search" would
        // compete for the same letter.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// A keyboard user reaches every push button by its letter, and a letter names one control.
TEST(DialogTemplates, EveryPushButtonHasAnAccessKeyOfItsOwn) {
    for (std::string_view name : kDialogNames) {
        const DialogTemplate& dialog = Dialog(name);
        std::set<char> keys;
        for (const ControlTemplate& c : dialog.controls) {
            bool push = c.kind == ControlKind::PushButton || c.kind == ControlKind::DefPushButton;
            char key = AccessKey(c.text);
            // A push button without a text has nowhere to show a letter and is let off.
            if (push && !c.text.empty()) {
                EXPECT_NE(key, 0) << name << " " << Describe(c);
            }
            // The letters of all kinds of control go into the same set, so a radio button or a
            // label cannot take a letter that a button already uses. The insertion reports false
            // for a letter that is already there.
            if (key != 0) {
                EXPECT_TRUE(keys.insert(key).second) << name << " " << Describe(c) << " repeats " << key;
            }
        }
    }
}

TEST(DialogTemplates, KeyControlsHaveTheirIdsKindsAndTexts) {
    using enum ControlKind;
    struct Case {
        std::string_view dialog;
        int id;
        ControlKind kind;
        std::string_view text;
    };
    // An id may stand in this table only if it is unique in its dialog, since the loop below
    // demands a single match. The shared ids, 210 in the event dialog and 2 in the calendar, have
    // their own tests.
    const Case cases[] = {
        {"DLG_SHOWDATE", kShowDeleteOnly, PushButton, "Delete Only"},
        {"DLG_SHOWDATE", kShowDontDelete, DefPushButton, "Don't Delete"},
        {"DLG_SHOWDATE", 208, GroupBox, "Early Notification"},
        {"DLG_MULTIDATES", kDueListContinue, DefPushButton, "Continue"},
        {"DLG_MULTIDATES", 104, GroupBox, ""},
        {"DLG_EDITDATE", 1, DefPushButton, "Continue"},
        {"DLG_EDITDATE", kEntryLeftLabel, RightText, "Month"},
        {"DLG_EDITDATE", 115, GroupBox, "Entry"},
        {"DLG_EDITDATE", kEntryNoticeField, Edit, ""},
        {"DLG_EDITDATE", kEntryCategoryText, LeftText, ""},
        {"DLG_EDITDATE", kEntryPriorityText, CentredText, ""},
        {"DLG_CATAGORY", 402, RadioButton, "Medical/Dental "},
        {"DLG_CATAGORY", 406, RadioButton, "Birthday/Anniversary"},
        {"DLG_CATAGORY", 115, Icon, "NOTEPAD"},
        {"DLG_CATAGORY", 101, Icon, "VEHICLE"},
        {"DLG_PRIORITY", 500, RadioButton, " 5 (Highest Priority)"},
        {"DLG_PRIORITY", 503, RadioButton, " 3"},
        {"DLG_PRIORITY", 505, RadioButton, " 1 (Lowest Priority)"},
        {"DLG_PRIORITY", 1, DefPushButton, "Save"},
        {"DLG_LISTDATE", 2, DefPushButton, "Cancel"},
        {"DLG_SEARCH", kScopeMonthButton, RadioButton, "Display Events By Month"},
        {"DLG_SEARCH", kScopeAllButton, RadioButton, "Display All Events"},
        {"DLG_GETSEARCH", 1, DefPushButton, "OK"},
        {"DLG_MONTH", 158, LeftText, "  Sun      Mon     Tue      Wed     Thur     Fri       Sat"},
        {"DLG_MONTH", 42, PushButton, "Last Month"},
        {"DLG_MONTH", 43, PushButton, "Next Month"},
        {"DLG_ENTERDATE", 1, PushButton, "OK"},
        {"DLG_ENTERDATE", 2, DefPushButton, "Cancel"},
        {"DLG_ENTERDATE", 106, RightText, "Year"},
        {"DLG_SETOPTIONS", kOptionsDisplayButtons[2], RadioButton, "Check Date And Display At Normal Size"},
        {"DLG_SETOPTIONS", kOptionsNoticeSwitch, RadioButton, "Notify When No Notice Found"},
        {"DLG_SETOPTIONS", 1, PushButton, "Save"},
        {"DLG_SETOPTIONS", 2, DefPushButton, "Cancel"},
        {"DLG_WEEKEND", kWeekendSundayBox, CheckBox, "Sunday"},
        {"DLG_WEEKEND", 1, DefPushButton, "Save"},
        {"DLG_ONEWEEKDAY", 910, RadioButton, "Sunday"},
        {"DLG_ONEWEEKDAY", 903, RadioButton, "Monday"},
        {"DLG_TICKLEREDIT", 102, LeftText, "Event"},
        {"DLG_TICKLEREDIT", 900, CentredText, ""},
        {"DLG_ONETICKLER", 1, PushButton, "Delete"},
        {"DLG_ONETICKLER", 2, DefPushButton, "Continue"},
        {"DLG_LISTTICKLER", 101, LeftText, "Weekday    Tickler"},
        {"DLG_LISTTICKLER", 1, PushButton, "Ok"},
        {"DLG_LISTTICKLER", 2, DefPushButton, "Cancel"},
        {"DLG_LISTJOB", 106, LeftText, "Job Num  Job"},
        {"DLG_JOBTYPE", 702, RadioButton, "Company"},
        {"DLG_JOBTYPE", 703, RadioButton, "Project"},
        {"DLG_COMPANYJOB", 810, RightText, "Description:"},
        {"DLG_COMPANYJOB", 103, RightText, "Start Date:"},
        {"DLG_COMPANYJOB", 806, Edit, ""},
        {"DLG_LOGLIST", 102, LeftText, "Date       Time     Action   Total"},
        {"DLG_LOGLIST", 1, DefPushButton, "OK"},
        {"DLG_PRINTERBOX", 101, CentredText, "Printing"},
        {"DLG_PRINTERBOX", 3, CentredText, ""},
        {"DLG_PRINTERBOX", 2, PushButton, "Cancel"},
        {"DLG_ABOUT", 1, DefPushButton, "Ave Atque Vale"},
        {"DLG_ABOUT", 110, Icon, "prog_icon"},
        {"DLG_ABOUT", 111, CentredText, "02/02/93"},
        {"DLG_HOW", 1, DefPushButton, "Continue"},
        {"DLG_HOW2", 1, DefPushButton, "Finem Respice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " id " + std::to_string(c.id));
        const std::vector<const ControlTemplate*> found = ControlsWithId(Dialog(c.dialog), c.id);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->kind, c.kind);
        // Both sides go through Shown, so an access key can move to another letter without a
        // change here. Everything else counts, down to the blanks at the beginning and end of a
        // text.
        EXPECT_EQ(Shown(found[0]->text), Shown(c.text));
    }
    // The numbering has gaps: 500 to 505 lacks 502, and 903 to 910 lacks 909. Code that runs
    // through these ranges must not expect a control for each number.
    EXPECT_TRUE(ControlsWithId(Dialog("DLG_PRIORITY"), 502).empty());
    EXPECT_TRUE(ControlsWithId(Dialog("DLG_ONEWEEKDAY"), 909).empty());
}

TEST(DialogTemplates, HowToPagesBreakLinesAndIndentAsWritten) {
    const DialogTemplate& how = Dialog("DLG_HOW");
    const std::vector<const ControlTemplate*> text = ControlsWithId(how, 3);
    ASSERT_EQ(text.size(), 1u);
    // Looks for a piece from the middle, so the wording around it may change. The blank lines, the
    // tab and the spaces before the command must stay as they are.
    EXPECT_NE(text[0]->text.find("terminal window\n\n\t   kiv --autostart on\n\nThis will run"), std::string_view::npos);
    const std::vector<const ControlTemplate*> first = ControlsWithId(how, 2);
    ASSERT_EQ(first.size(), 1u);
    // The two spaces after the full stop have to survive, so runs of blanks must not be folded
    // into one.
    EXPECT_NE(first[0]->text.find("dates.  It is"), std::string_view::npos);

    const std::vector<const ControlTemplate*> reset = ControlsWithId(Dialog("DLG_HOW2"), 2);
    ASSERT_EQ(reset.size(), 1u);
    // The command has to be the very end of the text; even a line break after it would fail.
    EXPECT_TRUE(reset[0]->text.ends_with("type:\n\n                   kiv --data-dir N"));
}

}  // namespace
}  // namespace kiv
