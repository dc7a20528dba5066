/*
 * Parses an iCalendar text into a libical tree, works on its one main VEVENT, and prints the tree
 * again. Reading copies that VEVENT into a calendar of its own and hands it to ImportEvents;
 * writing starts from what ExportEvents renders. An update brings three trees together: the
 * object, Kiv's rendering of the changed event and its rendering of the agreed one. A field is
 * touched only when the two records differ, and its new properties are cloned from Kiv's
 * rendering. The trees own everything in them, so pointers into a tree hold only while its
 * Component lives.
 */
#include "ical/ical_sync.h"

#include <libical/ical.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "ical/ical_exchange.h"

namespace kiv {
namespace {

// Freeing a component frees all it contains, so only roots are held this way; a child must be
// detached before it is freed by itself.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The parser needs a terminated string, which a string_view does not promise, hence the copy. The
// result may be null, which MainEvent accepts.
Component Parse(std::string_view text) {
    std::string copy(text);
    return Component(icalparser_parse_string(copy.c_str()));
}

// The _r form returns a buffer the caller owns, so it is copied and freed here; a null result
// becomes "".
std::string AsText(icalcomponent* c) {
    char* text = icalcomponent_as_ical_string_r(c);
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// The VEVENT that is no change of a single occurrence.
icalcomponent* MainEvent(icalcomponent* root) {
    // The returned VEVENT still belongs to root. A bare VEVENT counts as its own main event, and
    // when every VEVENT has a RECURRENCE-ID the first one stands in.
    if (!root) return nullptr;
    if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) return root;
    icalcomponent* first = nullptr;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        if (!first) first = c;
        if (!icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) return c;
    }
    return first;
}

// Kiv's own rendering of a record as one VEVENT (owned by the returned calendar).
Component Rendered(const EventRecord& event, const std::string& stampUtc) {
    // A record that export leaves out gives a calendar without a VEVENT, so callers must expect
    // null from MainEvent.
    IcalExport exported = ExportEvents({event}, stampUtc);
    return Parse(exported.text);
}

// Starts again from the first property each round, because removing one upsets libical's stored
// iteration position. Removal only detaches the property; it must then be freed.
void RemoveAll(icalcomponent* c, icalproperty_kind kind) {
    while (icalproperty* p = icalcomponent_get_first_property(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

icalproperty* RecordProperty(icalcomponent* c) {
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        if (name && std::strcmp(name, "X-KIV-RECORD") == 0) return p;
    }
    return nullptr;
}

// Puts the source's properties of that kind in place of the target's.
void TakeProperties(icalcomponent* target, icalcomponent* source, icalproperty_kind kind) {
    // If the source has none of this kind, the target ends with none: that is how a rule
    // disappears when the new date needs no RRULE. Clones are added because a property can have
    // only one parent.
    RemoveAll(target, kind);
    for (icalproperty* p = icalcomponent_get_first_property(source, kind); p;
         p = icalcomponent_get_next_property(source, kind))
        icalcomponent_add_property(target, icalproperty_new_clone(p));
}

// Compares as libical prints the parsed rule, so a different order of parts in the file does not
// matter. No rule gives "", which makes two events without rules equal.
std::string RuleText(icalcomponent* c) {
    icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
    if (!p) return "";
    icalrecurrencetype r = icalproperty_get_rrule(p);
    char* text = icalrecurrencetype_as_string_r(&r);
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// A part below 1 is open. Moving 24 December of every year to the 25th keeps the open parts;
// moving it to 25 December 2026 does not, as the year is now fixed.
bool SameOpenParts(const EventRecord& a, const EventRecord& b) {
    return (a.month < 1) == (b.month < 1) && (a.day < 1) == (b.day < 1) && (a.year < 1) == (b.year < 1);
}

// Days from one date to another (their times of day left out).
int DaysBetween(icaltimetype from, icaltimetype to) {
    // As UTC dates both fall on midnight and every day has 86400 seconds, so the division is
    // exact; a local day of 23 hours would be rounded down to 0. From 30 December to 2 January
    // gives 3, the other way -3.
    from.is_date = to.is_date = 1;
    from.zone = to.zone = icaltimezone_get_utc_timezone();
    return static_cast<int>((icaltime_as_timet(to) - icaltime_as_timet(from)) / 86400);
}

// The start moves by as many days as Kiv's date moved: its time of day and zone stay, and
// so does its own first year when the year was open before and after (a birthday since 1985
// stays one). The day Kiv shows is the object's local date, so moving by the difference, not
// to Kiv's date, keeps an event late in the evening in another zone on the day Kiv shows.
// DTEND moves with the start: the event keeps its length.
void MoveStart(icalcomponent* event, icalcomponent* kivs, icalcomponent* old) {
    icaltimetype wanted = icalcomponent_get_dtstart(kivs);
    icaltimetype was = old ? icalcomponent_get_dtstart(old) : icaltime_null_time();
    icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(wanted)) return;
    icalproperty* startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    // Without a start in the object or an old date from Kiv there is no difference to apply, so
    // Kiv's date is set as it stands.
    if (icaltime_is_null_time(start) || icaltime_is_null_time(was) || !startProperty) {
        if (startProperty) icalproperty_set_dtstart(startProperty, wanted);
        else icalcomponent_add_property(event, icalproperty_new_dtstart(wanted));
        return;
    }
    int days = DaysBetween(was, wanted);
    icaltimetype moved = start;
    // Carries over month and year ends. If Kiv's date went from 10 to 12 March 2026, a start of 10
    // March 1985 at 18:30 becomes 12 March 1985 at 18:30. Setting it on the existing property
    // keeps that property's TZID.
    icaltime_adjust(&moved, days, 0, 0, 0);
    icalproperty_set_dtstart(startProperty, moved);
    // An event that gives a DURATION instead has no DTEND and keeps its length without help.
    if (icalproperty* endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        icaltimetype end = icalproperty_get_dtend(endProperty);
        icaltime_adjust(&end, days, 0, 0, 0);
        icalproperty_set_dtend(endProperty, end);
    }
}

void ChangeDate(icalcomponent* event, icalcomponent* kivs, icalcomponent* old, const EventRecord& agreed,
                const EventRecord& changed) {
    MoveStart(event, kivs, old);
    // The object's rule is replaced when it is Kiv's form of the old date, or when the date's
    // open parts changed; another calendar's rule that Kiv could not hold stays.
    bool kivsForm = old && RuleText(old) == RuleText(event);
    // Two missing rules also count as Kiv's form, so an event without a rule gains one if the new
    // date needs it. A foreign rule survives a move from the 10th to the 12th, but not a year that
    // becomes open.
    if (kivsForm || !SameOpenParts(agreed, changed)) TakeProperties(event, kivs, ICAL_RRULE_PROPERTY);
}

// Replaces every alarm of the event, whoever set it; if Kiv's rendering has none, the event ends
// without alarms.
void ChangeAlarms(icalcomponent* event, icalcomponent* kivs) {
    while (icalcomponent* a = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT)) {
        icalcomponent_remove_component(event, a);
        icalcomponent_free(a);
    }
    for (icalcomponent* a = icalcomponent_get_first_component(kivs, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(kivs, ICAL_VALARM_COMPONENT))
        icalcomponent_add_component(event, icalcomponent_new_clone(a));
}

// Only the category Kiv had given is taken away; other calendars' categories stay.
void ChangeCategory(icalcomponent* event, icalcomponent* kivs, icalcomponent* old) {
    // With "Birthday" as the old category and "Work" as the new, an object holding "Birthday" and
    // "Family" ends with "Family" and "Work". Without an old rendering nothing is removed and the
    // new category is just added.
    if (old) {
        for (icalproperty* was = icalcomponent_get_first_property(old, ICAL_CATEGORIES_PROPERTY); was;
             was = icalcomponent_get_next_property(old, ICAL_CATEGORIES_PROPERTY)) {
            const char* name = icalproperty_get_categories(was);
            for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_CATEGORIES_PROPERTY); p;
                 p = icalcomponent_get_next_property(event, ICAL_CATEGORIES_PROPERTY)) {
                const char* here = icalproperty_get_categories(p);
                if (name && here && std::strcmp(name, here) == 0) {
                    icalcomponent_remove_property(event, p);
                    icalproperty_free(p);
                    // One match is enough for each old category, and the loop could not go on from
                    // a property that has been freed.
                    break;
                }
            }
        }
    }
    for (icalproperty* p = icalcomponent_get_first_property(kivs, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(kivs, ICAL_CATEGORIES_PROPERTY))
        icalcomponent_add_property(event, icalproperty_new_clone(p));
}

// Updates only the properties the object already has and adds none. A SEQUENCE of 4 becomes 5,
// which tells other calendars that this is the newer revision.
void Restamp(icalcomponent* event, const std::string& stampUtc) {
    icaltimetype stamp = icaltime_from_string(stampUtc.c_str());
    if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_DTSTAMP_PROPERTY))
        icalproperty_set_dtstamp(p, stamp);
    if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_LASTMODIFIED_PROPERTY))
        icalproperty_set_lastmodified(p, stamp);
    if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY))
        icalproperty_set_sequence(p, icalproperty_get_sequence(p) + 1);
}

}  // namespace

ObjectReading ReadCalendarObject(std::string_view text) {
    ObjectReading reading;
    Component root = Parse(text);
    icalcomponent* main = MainEvent(root.get());
    if (!main) {
        // Import still reads the whole text, so that its report can say what was there;
        // reading.event stays empty.
        IcalImport whole = ImportEvents(text, {});
        reading.report = whole.report;
        if (whole.report.empty()) reading.report.push_back("an object without events: skipped: it holds no event");
        return reading;
    }
    int overrides = 0;
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT))
            if (c != main) ++overrides;
    }
    // Alone in a calendar, the main event is the only component import sees, so the first event of
    // the result must be it. The clone leaves root whole and is freed with the new calendar.
    Component alone(icalcomponent_new_vcalendar());
    icalcomponent_add_component(alone.get(), icalcomponent_new_clone(main));
    IcalImport result = ImportEvents(AsText(alone.get()), {});
    reading.report = result.report;
    if (!result.events.empty()) {
        reading.event = result.events.front();
        // Said only when an event was kept; a skipped one already has its reason in the report.
        if (overrides > 0) {
            const char* summary = icalcomponent_get_summary(main);
            reading.report.push_back(std::string("\"") + (summary ? summary : "") +
                                     "\": changed: its changed single occurrences were left out");
        }
    }
    return reading;
}

std::string NewCalendarObject(const EventRecord& event, const std::string& uid, const std::string& stampUtc) {
    Component calendar = Rendered(event, stampUtc);
    icalcomponent* main = MainEvent(calendar.get());
    // Replaces the UID that export derived from the fields. A record that export leaves out gives
    // a calendar without an event, and no UID is set.
    if (main) icalcomponent_set_uid(main, uid.c_str());
    return AsText(calendar.get());
}

std::optional<std::string> UpdatedCalendarObject(std::string_view text, const EventRecord& agreed,
                                                 const EventRecord& changed, const std::string& stampUtc) {
    Component root = Parse(text);
    icalcomponent* event = MainEvent(root.get());
    if (!event) return std::nullopt;
    Component kivsCalendar = Rendered(changed, stampUtc);
    icalcomponent* kivs = MainEvent(kivsCalendar.get());
    // A changed event that cannot be rendered has no values to copy, so the result is none, as for
    // a text without an event. A missing old rendering is allowed: the helpers that take it check
    // for null.
    if (!kivs) return std::nullopt;
    Component oldCalendar = Rendered(agreed, stampUtc);
    icalcomponent* old = MainEvent(oldCalendar.get());
    // The two records are compared with each other, not with the object, so a summary edited
    // elsewhere stays unless Kiv's notice changed too.
    if (agreed.notice != changed.notice) TakeProperties(event, kivs, ICAL_SUMMARY_PROPERTY);
    if (agreed.month != changed.month || agreed.day != changed.day || agreed.year != changed.year)
        ChangeDate(event, kivs, old, agreed, changed);
    if (agreed.earlyDays != changed.earlyDays) ChangeAlarms(event, kivs);
    if (agreed.category != changed.category) ChangeCategory(event, kivs, old);
    if (agreed.priority != changed.priority) TakeProperties(event, kivs, ICAL_PRIORITY_PROPERTY);
    // Kiv's own record of the fields follows the change wherever Kiv had written it.
    if (icalproperty* mine = RecordProperty(event)) {
        icalcomponent_remove_property(event, mine);
        icalproperty_free(mine);
        if (icalproperty* fresh = RecordProperty(kivs))
            icalcomponent_add_property(event, icalproperty_new_clone(fresh));
    }
    // Runs even when the two records are equal, so each call raises an existing SEQUENCE.
    Restamp(event, stampUtc);
    return AsText(root.get());
}

}  // namespace kiv
