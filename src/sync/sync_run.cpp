/*
 * Carries out one CalDAV sync between the event file and a server calendar, and sets that sync up.
 * RunSync loads the modules, finds the password and builds a client whose HTTP and XML work goes
 * through the module's function tables; SyncRun then does the work. It reads the events and the
 * saved state under the folder lock, lets go of the lock for the network, plans steps, notes what
 * it will send, writes to the server, and takes the lock again to write Kiv's side and the new
 * state. The vector steps_ carries the plan and its results through these phases, so their order
 * matters.
 */
#include "sync/sync_run.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <set>

#include "app/program.h"
#include "ical/ical_module.h"
#include "platform/child_process.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "platform/profile.h"
#include "platform/ui/ansi_text.h"
#include "settings/options.h"
#include "store/data_files.h"
#include "store/event_file.h"
#include "store/sync_state.h"
#include "sync/caldav_client.h"
#include "sync/sync_merge.h"
#include "sync/sync_module.h"

namespace kiv {
namespace {

constexpr const char* kSection = "Sync";
// Held for the whole of RunSync. The data folder's own lock is taken for short spans inside it, so
// other copies of Kiv can still write while the network is in use.
constexpr const char* kSyncLockName = "kiv-sync.lck";
// Result codes beside 0 for success. kRefused is returned by SetUpSync alone, when the user has to
// call it differently: a bad URL, no user, no terminal, or several calendars to choose from.
constexpr int kFailed = 1, kRefused = 2;

// ---- The modules ---------------------------------------------------------------------------

struct Modules {
    const KivSyncFunctions* net = nullptr;
    const KivIcalFunctions* ical = nullptr;
};

// Gives both tables or nothing, with the reason added to err. Later code calls through net and
// ical without checking them for null, which rests on this.
std::optional<Modules> LoadModules(std::string& err) {
    Modules m;
    std::string why;
    m.net = LoadModuleTable<KivSyncFunctions>(kSyncModuleFile, kSyncModuleEntry, kKivSyncVersion, &why);
    if (!m.net) {
        err += "kiv sync: CalDAV is not available: " + why + "\n";
        return std::nullopt;
    }
    m.ical = LoadModuleTable<KivIcalFunctions>(kIcalModuleFile, kIcalModuleEntry, kKivIcalVersion, &why);
    if (!m.ical) {
        err += "kiv sync: iCalendar is not available: " + why + "\n";
        return std::nullopt;
    }
    return m;
}

// Copies the module's bytes into a string and gives them back through the module's own release,
// since the side that allocated them has to free them. The size is passed on, so zero bytes inside
// the text survive. Null data with size 0 becomes an empty string.
std::string Taken(const KivSyncFunctions& net, KivSyncBytes& bytes) {
    std::string text(bytes.data ? bytes.data : "", bytes.size);
    net.release(&bytes);
    return text;
}

std::string Taken(const KivIcalFunctions& ical, KivIcalBytes& bytes) {
    std::string text(bytes.data ? bytes.data : "", bytes.size);
    ical.release(&bytes);
    return text;
}

struct Credentials {
    std::string user, password, caFile;
    // One minute for an exchange. SetUpSync keeps this value; RunSync replaces it with the one
    // from its options.
    long timeoutMs = 60000;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    ~Credentials() { std::fill(password.begin(), password.end(), '\0'); }
};

// Both callbacks hold references, not copies: net and who must outlive the returned client. That
// is why the callers declare their Credentials before the client.
CalDavClient ClientOver(const KivSyncFunctions& net, const Credentials& who) {
    HttpTransport transport = [&net, &who](const HttpRequest& r) {
        // Filled by position, so the order must match the fields of KivSyncRequest. The pointers
        // borrow from r and who and need to stay valid until perform returns.
        KivSyncRequest request{r.method.c_str(), r.url.c_str(),        r.headers.c_str(),  r.body.data(), r.body.size(),
                               who.user.c_str(), who.password.c_str(), who.caFile.c_str(), who.timeoutMs};
        // Zeroed first, so a field the module leaves alone is taken as an empty string and the
        // status as 0, which stands for no answer.
        KivSyncResponse response{};
        net.perform(&request, &response);
        HttpResult result;
        result.status = response.status;
        result.body = Taken(net, response.body);
        result.etag = Taken(net, response.etag);
        result.finalUrl = Taken(net, response.location);
        result.error = Taken(net, response.error);
        return result;
    };
    MultistatusParser parser = [&net](const std::string& body, DavMultistatus& answer) {
        KivSyncBytes bytes{};
        int parsed = net.parseMultistatus(body.data(), body.size(), &bytes);
        // Taken before the result is looked at, so that the buffer is released when parsing fails
        // too. An answer counts as read only if both the module's parse and the decoding succeed.
        std::string encoded = Taken(net, bytes);
        return parsed != 0 && DecodeMultistatus(encoded, answer);
    };
    return CalDavClient(transport, parser);
}

// ---- The calendar objects through the calendar module ---------------------------------------

EventBytes BytesOf(const EventRecord& e) { return EncodeEvent(e); }

// Splits at line ends and drops empty lines, with or without a final line end. For "a\n\nb\n" the
// ends found are 1, 2 and 4, which gives "a" and "b"; the empty stretch at 2 is passed over.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Turns a fetched text into an object for the plan. The original text is kept beside the decoded
// event because a later change edits that text. When the module cannot read the object, event
// stays as constructed, while the report lines are still collected.
RemoteObject ReadObject(const KivIcalFunctions& ical, const FetchedText& fetched) {
    RemoteObject object;
    object.etag = fetched.etag;
    object.text = fetched.text;
    EventBytes bytes{};
    KivIcalBytes report{};
    if (ical.readObject(fetched.text.data(), fetched.text.size(), bytes.data(), &report) != 0)
        object.event = DecodeEvent(bytes);
    object.report = LinesOf(Taken(ical, report));
    return object;
}

// Makes a name of 28 characters: 16 hex digits from one draw, 8 from a second draw cut to 32 bits,
// and "@kiv". The buffer of 48 bytes leaves room to spare. It serves as the object's UID and, with
// ".ics" added, as its file name on the server.
std::string NewUid() {
    std::random_device random;
    std::uniform_int_distribution<unsigned long long> any;
    char text[48];
    std::snprintf(text, sizeof text, "%016llx%08llx@kiv", any(random), any(random) & 0xffffffffull);
    return text;
}

std::string Quoted(const EventRecord& e) { return "\"" + AnsiToUtf8(e.notice) + "\""; }

// ---- Both sides as they are -----------------------------------------------------------------

struct LocalSide {
    std::vector<LocalEvent> events;
    std::string stateText;  // the state file's bytes ("" when missing)
    std::string identity;   // of kiv.d8a
};

// The caller must hold the folder lock, so that the events, the state text and the identity belong
// together. The scan goes through the shared CurrentEvent, whose former content is lost. Records
// not in use are skipped, so a deleted event simply does not appear.
LocalSide ReadLocalSide(Program& kiv) {
    LocalSide side;
    EventScan scan(kiv, EventFileKind::Events);
    for (std::int32_t n; scan.Next(n);)
        if (kiv.store.CurrentEvent.inUse != 0) side.events.push_back({n, kiv.store.CurrentEvent});
    side.stateText = SyncStateFileText(kiv.files());
    side.identity = EventFileIdentity(kiv.files());
    return side;
}

// ---- The report -------------------------------------------------------------------------------

struct Counts {
    // "There" is the server and "here" is Kiv: changedThere counts Kiv's edits sent out,
    // changedHere the server's edits taken in.
    int sent = 0, received = 0, changedThere = 0, changedHere = 0, deletedThere = 0, deletedHere = 0, conflicts = 0;
};

std::string CountsLine(const Counts& n) {
    return "Sync: " + std::to_string(n.sent) + " sent, " + std::to_string(n.received) + " received, " +
           std::to_string(n.changedThere) + " changed there, " + std::to_string(n.changedHere) + " changed here, " +
           std::to_string(n.deletedThere) + " deleted there, " + std::to_string(n.deletedHere) + " deleted here, " +
           std::to_string(n.conflicts) + " conflicts";
}

// Names the event by the version that still exists: the server's when Kiv's was deleted, Kiv's
// when the server's was deleted. When both changed, both notices are given, as they may differ.
std::string ConflictLine(const SyncAction& a) {
    switch (a.conflict) {
    case SyncConflict::BothChanged:
        return Quoted(a.local) + ": conflict: changed in Kiv and on the server; the server's version " +
               Quoted(a.remote) + " was kept, Kiv's is in the old-event file";
    case SyncConflict::DeletedHereChangedThere:
        return Quoted(a.remote) + ": conflict: deleted in Kiv and changed on the server; the changed event was kept";
    case SyncConflict::ChangedHereDeletedThere:
        return Quoted(a.local) + ": conflict: changed in Kiv and deleted on the server; the changed event was kept";
    case SyncConflict::None: break;
    }
    return "";
}

// A conflict is counted as that and nothing else. An event changed on both sides, for example,
// adds 1 to conflicts and 0 to changedHere, although its step is carried out.
void Count(const SyncAction& a, Counts& n) {
    if (a.conflict != SyncConflict::None) {
        ++n.conflicts;
        return;
    }
    switch (a.step) {
    case SyncStep::SendNew: ++n.sent; break;
    case SyncStep::SendChange: ++n.changedThere; break;
    case SyncStep::SendDelete: ++n.deletedThere; break;
    case SyncStep::TakeNew: ++n.received; break;
    case SyncStep::TakeChange: ++n.changedHere; break;
    case SyncStep::TakeDelete: ++n.deletedHere; break;
    default: break;
    }
}

// ---- One run ----------------------------------------------------------------------------------

// A step with what became of it.
struct Done {
    SyncAction action;
    SyncEntry before;     // the state's entry before the run (href "" for none)
    bool done = false;    // carried out (a Keep is always)
    std::string uid;      // SendNew: the new object's, chosen before the write
    std::string newHref;  // SendNew
    std::string newEtag;  // Send*
    // The record ApplyHere wrote a taken event to. For TakeNew it is the sole source of the number
    // that goes into the new state.
    std::int32_t newRecord = 0;
};

// Serves a single call of Run: the steps, fetched objects and failure flag add up and are not
// reset. The program, modules, client and err are held by reference and must outlive it.
class SyncRun {
public:
    SyncRun(Program& kiv, const Modules& modules, CalDavClient& client, const ServerUrl& collection, std::string& err)
        : kiv_(kiv), m_(modules), client_(client), collection_(collection), err_(err) {}

    int Run(const SyncRunOptions& options);

private:
    bool WriteToServer(Done& d, int attemptsLeft);
    bool NoteNewObjectsAhead(const SyncState& reconciled, LocalSide& here);
    bool SendNew(Done& d);
    void Redecide(Done& d);
    int ApplyHere(const LocalSide& before);
    // Used when ApplyHere gives up before touching the event file. A write to the server that was
    // decided again may have ended as a Take step already marked done; without this it would be
    // counted in the report although nothing was written here.
    void AbandonStepsHere() {
        for (Done& d : steps_)
            if (d.action.step == SyncStep::TakeNew || d.action.step == SyncStep::TakeChange ||
                d.action.step == SyncStep::TakeDelete)
                d.done = false;
    }
    void Report(const std::string& line) { err_ += "kiv sync: " + line + "\n"; }

    Program& kiv_;
    const Modules& m_;
    CalDavClient& client_;
    ServerUrl collection_;
    std::string& err_;
    // Read once, so that the objects made or edited in one run carry the same time stamp.
    std::string stamp_ = IcalUtcStampNow();
    RemoteListing listing_;
    // The server's token for the listing this run worked from. It reaches the state file only if
    // the run left nothing open.
    std::string listingToken_;
    // Objects by href. The plan, the edits of SendChange and the final report read from here, and
    // Redecide replaces an object that has changed on the server.
    RemoteObjects fetched_;
    std::vector<Done> steps_;
    // Set by failures on the server's side. Run turns it into a result after ApplyHere, so the
    // steps that did succeed are still recorded.
    bool failed_ = false;
};

bool SyncRun::SendNew(Done& d) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The first try uses the name that NoteNewObjectsAhead put in the state, so that an
        // interrupted run can recognise the object. A step that has no such name, or a later try
        // after a clash, draws a new one.
        std::string uid = attempt == 0 && !d.uid.empty() ? d.uid : NewUid();
        std::string href = collection_.path + uid + ".ics";
        EventBytes bytes = BytesOf(d.action.local);
        KivIcalBytes object{};
        m_.ical->newObject(bytes.data(), uid.c_str(), stamp_.c_str(), &object);
        std::string text = Taken(*m_.ical, object);
        // The ETag is empty and the flag asks for a new object, so an object already at this href
        // is not replaced. A result that is neither Done nor Failed means the name is taken, and
        // up to three names are tried.
        auto result = client_.Put(collection_, href, text, "", true, d.newEtag);
        if (result == CalDavClient::WriteResult::Done) {
            d.newHref = href;
            return true;
        }
        if (result == CalDavClient::WriteResult::Failed) return false;
        // Taken by another object meanwhile: another name.
    }
    return false;
}

// The objects about to be made are in the state before they are sent, with no ETag yet: a
// run cut short after a PUT leaves the pair known (and an edit of the event made before the
// next run is then sent as an edit, not as a second event); one whose PUT never arrived is
// sent again. Written under the lock, and only onto the state this run read.
bool SyncRun::NoteNewObjectsAhead(const SyncState& reconciled, LocalSide& here) {
    SyncState ahead = reconciled;
    ahead.syncToken.clear();  // the listing is no longer the state's alone
    ahead.eventFile = here.identity;
    std::set<std::int32_t> sending;
    for (Done& d : steps_) {
        if (d.action.step != SyncStep::SendNew && d.action.step != SyncStep::SendChange) continue;
        if (d.action.step == SyncStep::SendNew) d.uid = NewUid();
        sending.insert(d.action.record);
    }
    if (sending.empty()) return true;
    // The former entries of these records are replaced below; leaving them would pair one record
    // twice. The test for a positive number spares entries that stand for no record.
    std::erase_if(ahead.entries, [&](const SyncEntry& e) { return e.record > 0 && sending.count(e.record); });
    for (const Done& d : steps_) {
        const SyncAction& a = d.action;
        if (a.step == SyncStep::SendNew)
            ahead.entries.push_back(SyncEntry{a.record, collection_.path + d.uid + ".ics", "", a.local, std::nullopt});
        if (a.step == SyncStep::SendChange) {
            // The pair as it was (or as matched), with what is about to be sent.
            SyncEntry e = d.before.href.empty() ? SyncEntry{a.record, a.href, a.etag, a.agreed, std::nullopt} : d.before;
            // The agreed version stays in the entry and the outgoing one is put beside it. After
            // an interrupted run either of them may be what the server holds.
            e.sent = a.local;
            ahead.entries.push_back(e);
        }
    }
    // The lock was free while the server was listed, so both files are compared with what was read
    // then. This comes before the first write to the server, which lets a run stop here with
    // neither side changed.
    std::unique_ptr<FolderLock> lock = kiv_.files().LockFolder();
    Files& files = kiv_.files();
    if (!lock) {
        Report("the data folder is busy (another copy of Kiv is writing it); nothing was synced");
        return false;
    }
    if (EventFileIdentity(files) != here.identity || SyncStateFileText(files) != here.stateText) {
        Report("another copy of Kiv changed the event file or the sync state meanwhile; nothing was synced");
        return false;
    }
    if (!WriteSyncState(files, ahead)) {
        Report("the sync state kiv.syn could not be written; nothing was synced");
        return false;
    }
    // ApplyHere compares the state file with this text. If it kept the old text, the run would
    // take its own note for another copy's change and give up.
    here.stateText = SyncStateText(ahead);
    return true;
}

// The server changed the object between the listing and the write: it is read again and
// the pair decided again, never overwritten.
void SyncRun::Redecide(Done& d) {
    auto again = client_.Get(collection_, d.action.href);
    if (!again) {
        failed_ = true;
        return;
    }
    // A pair matched in this run has no entry in the state yet; the action then supplies the same
    // facts, so that DecideEntry can treat both cases alike.
    SyncEntry entry = d.before.href.empty()
                        ? SyncEntry{d.action.record, d.action.href, d.action.etag, d.action.agreed, std::nullopt}
                        : d.before;
    RemoteObject object = ReadObject(*m_.ical, *again);
    // An empty text stands for an object that is gone. Otherwise the fresh object replaces the old
    // one in fetched_, so that a repeated SendChange edits the server's present text.
    bool listed = !again->text.empty();
    if (listed) fetched_[d.action.href] = object;
    std::optional<EventRecord> local;
    // For SendDelete the event no longer exists in Kiv, so local stays empty and the decision sees
    // a deletion on this side.
    if (d.action.step != SyncStep::SendDelete) local = d.action.local;
    d.action = DecideEntry(entry, local, listed, listed ? &object : nullptr);
}

// Does the server's part of one step and returns whether it is settled. Since a step may be
// decided again and come back as another kind, it calls itself with one attempt fewer. Run passes
// 1: one write, one new decision, one more write, and then a further mismatch counts as a failure.
bool SyncRun::WriteToServer(Done& d, int attemptsLeft) {
    SyncAction& a = d.action;
    CalDavClient::WriteResult result = CalDavClient::WriteResult::Done;
    // The comma expression sets failed_ and yields false when the new object could not be made.
    if (a.step == SyncStep::SendNew) return SendNew(d) || (failed_ = true, false);
    if (a.step == SyncStep::SendChange) {
        auto object = fetched_.find(a.href);
        if (object == fetched_.end()) return false;
        EventBytes agreed = BytesOf(a.agreed), changed = BytesOf(a.local);
        KivIcalBytes text{};
        // The module gets the server's text together with the agreed and the changed event, so it
        // edits that text instead of building a new object from Kiv's fields.
        int edited = m_.ical->updateObject(object->second.text.data(), object->second.text.size(), agreed.data(),
                                           changed.data(), stamp_.c_str(), &text);
        std::string body = Taken(*m_.ical, text);
        if (!edited) return false;
        // The ETag from the plan goes along as the condition. If the object has changed since, the
        // result is neither Done nor Failed, and the pair is decided again below.
        result = client_.Put(collection_, a.href, body, a.etag, false, d.newEtag);
    } else if (a.step == SyncStep::SendDelete) {
        result = client_.Delete(collection_, a.href, a.etag);
    } else {
        return true;
    }
    if (result == CalDavClient::WriteResult::Done) return true;
    if (result == CalDavClient::WriteResult::Failed) {
        failed_ = true;
        return false;
    }
    if (attemptsLeft == 0) {
        failed_ = true;
        return false;
    }
    Redecide(d);
    if (d.action.step == SyncStep::SendNew || d.action.step == SyncStep::SendChange ||
        d.action.step == SyncStep::SendDelete)
        return WriteToServer(d, attemptsLeft - 1);
    return true;  // the decision is now a step on Kiv's side, or none
}

int SyncRun::Run(const SyncRunOptions& options) {
    // Both sides as they are: the event file and the state under the lock, then the server.
    LocalSide here;
    {
        // Held for the reading alone and released at the end of this block, so that a slow server
        // does not keep other copies of Kiv from writing.
        std::unique_ptr<FolderLock> lock = kiv_.files().LockFolder();
        if (!lock) {
            Report("the data folder is busy (another copy of Kiv is writing it); nothing was synced");
            return kFailed;
        }
        here = ReadLocalSide(kiv_);
    }
    SyncState state;
    bool trusted = true;
    // A missing state file is a normal first sync and passes silently. One that exists is parsed
    // even when it is empty.
    if (!here.stateText.empty() || kiv_.files().Exists(kSyncStateFileName)) {
        if (!ParseSyncState(here.stateText, state)) {
            Report("the sync state kiv.syn is damaged; both sides are matched again by their events");
            state = SyncState{};
        }
    }
    // Hrefs and ETags mean nothing in another collection, so a state for another URL is dropped
    // and both sides are matched afresh. If only the event file is another one, the state is kept
    // but its record numbers are not trusted; ReconciledState is told so.
    if (state.collection != collection_.Text()) state = SyncState{};
    else if (!state.eventFile.empty() && !here.identity.empty() && state.eventFile != here.identity) trusted = false;
    state.collection = collection_.Text();
    SyncState reconciled = ReconciledState(state, here.events, trusted);

    auto listing = client_.List(collection_, reconciled.syncToken, true);
    if (!listing) {
        Report(client_.error());
        return kFailed;
    }
    listingToken_ = listing->syncToken;
    // With a token the server may answer with changes alone. These are laid over the objects known
    // from the state, so that the plan sees a whole listing and does not take an unchanged object
    // for a deleted one.
    listing_ = listing->complete ? listing->objects : ListingAfterChanges(reconciled, listing->objects);
    std::vector<std::string> wanted = ObjectsToFetch(reconciled, here.events, listing_);
    if (!wanted.empty()) {
        auto texts = client_.Fetch(collection_, wanted);
        if (!texts) {
            Report(client_.error());
            return kFailed;
        }
        for (const auto& [href, fetched] : *texts) fetched_[href] = ReadObject(*m_.ical, fetched);
    }
    std::map<std::string, SyncEntry> before;
    for (const SyncEntry& e : reconciled.entries) before[e.href] = e;
    for (SyncAction& a : PlanSync(reconciled, here.events, listing_, fetched_)) {
        Done d;
        d.action = a;
        // Keeps the pair as it was before the run, for steps that fail or are decided again. A
        // step without a known href leaves before.href empty, which the later code reads as "no
        // entry".
        if (auto b = before.find(a.href); !a.href.empty() && b != before.end()) d.before = b->second;
        // These two need no work on either side. If they were not marked done here, the check in
        // ApplyHere would hold back the token.
        d.done = a.step == SyncStep::Keep || a.step == SyncStep::Drop;
        steps_.push_back(std::move(d));
    }
    if (!options.dryRun && !NoteNewObjectsAhead(reconciled, here)) return kFailed;
    // The server first: each write a step of its own, every other one still done after a failure.
    if (!options.dryRun) {
        for (SyncStep kind : {SyncStep::SendDelete, SyncStep::SendChange, SyncStep::SendNew})
            for (Done& d : steps_)
                if (d.action.step == kind) d.done = WriteToServer(d, 1);
    }
    // A dry run says what a run would do, step by step, and does none of it.
    int result = 0;
    if (options.dryRun) {
        // Marks the steps done so that the loop below reports and counts them; ApplyHere, which
        // would write, is not called.
        for (Done& d : steps_) d.done = true;
    } else {
        result = ApplyHere(here);
    }
    Counts n;
    for (const Done& d : steps_) {
        if (!d.done) continue;
        if (d.action.step == SyncStep::TakeNew || d.action.step == SyncStep::TakeChange) {
            auto object = fetched_.find(d.action.href);
            if (object != fetched_.end())
                for (const std::string& line : object->second.report) Report(line);
        }
        // An object that Kiv does not hold is explained the first time it is seen. Its entry then
        // goes into the state, and later runs find it in before and stay quiet about it.
        if (d.action.step == SyncStep::Keep && d.action.record == kSyncNotHeld && !before.count(d.action.href)) {
            auto object = fetched_.find(d.action.href);
            if (object != fetched_.end())
                for (const std::string& line : object->second.report) Report(line);
        }
        if (d.action.conflict != SyncConflict::None) Report(ConflictLine(d.action));
        Count(d.action, n);
    }
    // When ApplyHere has failed, it has already given its reason, so a second one is not added.
    if (failed_ && result == 0) {
        Report(client_.error().empty() ? "some changes could not be written; the next sync tries them again"
                                       : client_.error());
        result = kFailed;
    }
    if (options.dryRun) {
        err_ += CountsLine(n) + " (dry run: nothing was written)\n";
        return 0;
    }
    err_ += CountsLine(n) + "\n";
    return result;
}

// Kiv's side and the new state in one hold of the lock. A record that changed since it was
// read is left alone (its pair keeps the state it had), and should the event file or the
// state have been rewritten meanwhile, nothing is written here: the next sync matches again.
int SyncRun::ApplyHere(const LocalSide& before) {
    std::unique_ptr<FolderLock> lock = kiv_.files().LockFolder();
    if (!lock) {
        Report("the data folder is busy (another copy of Kiv is writing it); the next sync completes this one");
        AbandonStepsHere();
        return kFailed;
    }
    Files& files = kiv_.files();
    // The steps name events by record number, and those numbers hold only for the event file that
    // was read. The state text compared here is the one NoteNewObjectsAhead left, if it wrote one.
    if (EventFileIdentity(files) != before.identity || SyncStateFileText(files) != before.stateText) {
        Report(
            "another copy of Kiv changed the event file or the sync state during the sync; the next sync completes this one");
        AbandonStepsHere();
        return kFailed;
    }
    // The events about to be added are noted first: a run cut short after adding one finds
    // it again by its bytes, and a deletion on the server meanwhile then reaches it.
    bool taking = false;
    SyncState noted;
    if (!before.stateText.empty()) ParseSyncState(before.stateText, noted);
    noted.collection = collection_.Text();
    noted.syncToken.clear();
    for (const Done& d : steps_) {
        const SyncAction& a = d.action;
        // An existing pair keeps its entry and gets the incoming version noted beside it. For
        // TakeNew there is no record number yet, so kSyncTaking stands in its place.
        if (a.step == SyncStep::TakeChange && !d.before.href.empty()) {
            for (SyncEntry& e : noted.entries)
                if (e.href == a.href) e.taken = a.remote;
            taking = true;
        }
        if (a.step != SyncStep::TakeNew) continue;
        std::erase_if(noted.entries, [&](const SyncEntry& e) { return e.href == a.href; });
        noted.entries.push_back(SyncEntry{kSyncTaking, a.href, a.etag, a.remote});
        taking = true;
    }
    if (taking && !WriteSyncState(files, noted)) {
        Report("the sync state kiv.syn could not be written; the next sync completes this one");
        AbandonStepsHere();
        return kFailed;
    }
    bool anyConflict = false;
    for (const Done& d : steps_) anyConflict = anyConflict || d.action.conflict == SyncConflict::BothChanged;
    // The old-event file has to exist before the loop below appends Kiv's version of a conflicting
    // event to it.
    if (anyConflict && !files.Exists(kSavedEventFileName)) CreateCompanionFiles(files);
    EventRecord& current = kiv_.store.CurrentEvent;
    bool localFailed = false;
    for (Done& d : steps_) {
        SyncAction& a = d.action;
        if (a.step != SyncStep::TakeNew && a.step != SyncStep::TakeChange && a.step != SyncStep::TakeDelete) continue;
        // The user may have edited the event while the server was being written to; overwriting
        // the record would lose that edit. TakeNew has no record to compare.
        if (a.step != SyncStep::TakeNew && !EventStillHolds(kiv_, a.record, a.local)) continue;
        if (a.conflict == SyncConflict::BothChanged) {
            // Kiv's version is saved first, and the record is overwritten only after that
            // succeeded; the other order could lose it. CurrentEvent is what the store functions
            // write, so it is loaded before each call.
            current = a.local;
            if (!AppendSavedEvent(kiv_)) {
                localFailed = true;
                continue;
            }
        }
        if (a.step == SyncStep::TakeDelete) {
            // A deletion is written as a cleared record under the same number, so the other
            // records keep theirs.
            ClearEvent(current);
            d.done = WriteEvent(kiv_, a.record);
        } else {
            current = a.remote;
            current.inUse = 1;
            if (a.step == SyncStep::TakeChange) d.done = WriteEvent(kiv_, a.record);
            else d.done = kiv_.settings.Options.SaveEventOrder != 0 ? AppendEvent(kiv_) : WriteEvent(kiv_, 0);
            d.newRecord = current.recordNumber;
        }
        localFailed = localFailed || !d.done;
    }
    SyncState next;
    next.collection = collection_.Text();
    // Read again after the writes, because the next run compares the file it finds with this
    // value.
    next.eventFile = EventFileIdentity(files);
    std::set<std::string> hrefs;
    // Keeps one entry per href: the first wins, and a later one or an empty href is ignored.
    auto add = [&](std::int32_t record, const std::string& href, const std::string& etag, const EventRecord& agreed) {
        if (href.empty() || !hrefs.insert(href).second) return;
        next.entries.push_back(SyncEntry{record, href, etag, agreed, std::nullopt});
    };
    for (const Done& d : steps_) {
        const SyncAction& a = d.action;
        // The pair goes back to the last version both sides agreed on, so the next run sees the
        // same difference and plans the step again. A step that had no entry adds none.
        if (!d.done) {
            if (!d.before.href.empty()) add(d.before.record, d.before.href, d.before.etag, d.before.agreed);
            continue;
        }
        switch (a.step) {
        case SyncStep::Keep: add(a.record, a.href, a.etag, a.record == kSyncNotHeld ? EventRecord{} : a.agreed); break;
        case SyncStep::SendNew: add(a.record, d.newHref, d.newEtag, a.local); break;
        case SyncStep::SendChange: add(a.record, a.href, d.newEtag, a.local); break;
        case SyncStep::TakeNew: add(d.newRecord, a.href, a.etag, a.remote); break;
        case SyncStep::TakeChange: add(a.record, a.href, a.etag, a.remote); break;
        // Deleted and dropped pairs get no entry, which is how they leave the state.
        default: break;
        }
    }
    // The token stands for the whole collection only when every step was done.
    bool complete = !failed_ && !localFailed;
    // A record left alone or a step marked for retry also holds the token back. Without a token in
    // the state, the next run cannot ask for later changes alone and so miss what was left open
    // here.
    for (const Done& d : steps_) complete = complete && d.done && !d.action.retry;
    if (complete) next.syncToken = listingToken_;
    if (!WriteSyncState(files, next)) {
        Report("the sync state kiv.syn could not be written; the next sync matches both sides again");
        return kFailed;
    }
    if (localFailed) {
        Report("some changes could not be written to the event file; the next sync tries them again");
        return kFailed;
    }
    return 0;
}

}  // namespace

// Missing keys come back as empty strings. An empty URL means that sync is not set up; an empty
// command means that the password is looked up in the Secret Service.
SyncSettings ReadSyncSettings(Program& kiv) {
    Profile& ini = kiv.privateProfile();
    SyncSettings s;
    s.url = ini.GetString(kSection, "URL", "", 1024);
    s.user = ini.GetString(kSection, "User", "", 256);
    s.passwordCommand = ini.GetString(kSection, "PasswordCommand", "", 1024);
    s.caFile = ini.GetString(kSection, "CAFile", "", 1024);
    return s;
}

namespace {

// Plain HTTP sends the password readably: fine on this computer, worth a word elsewhere.
void WarnIfPlain(const ServerUrl& url, std::string& err) {
    if (url.scheme == "http" && !IsLoopbackHost(url.Host()))
        err += "kiv sync: warning: " + url.Origin() +
               " is plain HTTP: the password and the events cross the network "
               "unencrypted\n";
}

bool PasswordFromCommand(const std::string& command, std::string& password, std::string& err) {
    // An empty list covers two cases, an empty command and quotes left open, hence the wording of
    // the message.
    std::vector<std::string> words = CommandWords(command);
    std::string why;
    if (words.empty()) {
        err += "kiv sync: the password command is empty or its quotes do not close\n";
        return false;
    }
    if (!FirstLineOf(words, password, why)) {
        err += "kiv sync: no password from the password command: " + why + "\n";
        return false;
    }
    return true;
}

bool StoredPassword(const Modules& m, const SyncSettings& s, std::string& password, std::string& err) {
    // A configured command wins, and the Secret Service is then not asked at all.
    if (!s.passwordCommand.empty()) return PasswordFromCommand(s.passwordCommand, password, err);
    KivSyncBytes found{}, why{};
    // The URL is part of the key, so it must be the very text SetUpSync stored the password under.
    // It is passed as read from kiv.ini, not in the parsed form.
    int result = m.net->lookupPassword(s.url.c_str(), s.user.c_str(), &found, &why);
    // Both buffers are taken before the result is examined, so they are released in the failing
    // cases too.
    password = Taken(*m.net, found);
    std::string reason = Taken(*m.net, why);
    if (result == 1) return true;
    if (result == 0)
        err += "kiv sync: no password is stored for " + s.user + " at " + s.url +
               ": run kiv sync --setup again, or name a --password-command\n";
    else err += "kiv sync: the password could not be read from the Secret Service: " + reason + "\n";
    return false;
}

}  // namespace

int RunSync(Program& kiv, const SyncRunOptions& options, std::string& err) {
    SyncSettings settings = ReadSyncSettings(kiv);
    if (settings.url.empty()) {
        err += "kiv sync: sync is not set up: run kiv sync --setup URL --user NAME\n";
        return kFailed;
    }
    std::optional<ServerUrl> collection = ParseServerUrl(settings.url);
    if (!collection) {
        err += "kiv sync: the URL in kiv.ini [Sync] is no http:// or https:// URL: " + settings.url + "\n";
        return kFailed;
    }
    *collection = AsCollection(*collection);
    if (!kiv.files().Exists(kEventFileName)) {
        err += "kiv sync: there is no event file kiv.d8a here\n";
        return kFailed;
    }
    WarnIfPlain(*collection, err);
    // One sync at a time: two would both send the same new events.
    std::unique_ptr<FolderLock> running = LockFileAt(kSyncLockName);
    if (!running) {
        err += "kiv sync: another sync of this data folder is running\n";
        return kFailed;
    }
    std::optional<Modules> modules = LoadModules(err);
    if (!modules) return kFailed;
    Credentials who;
    who.user = settings.user;
    who.caFile = settings.caFile;
    who.timeoutMs = options.timeoutMs;
    if (options.boundMs > 0)
        who.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.boundMs);
    if (!StoredPassword(*modules, settings, who.password, err)) return kFailed;
    CalDavClient client = ClientOver(*modules->net, who);
    SyncRun run(kiv, *modules, client, *collection, err);
    return run.Run(options);
}

// Stays silent when sync is not set up or went well, and otherwise passes on a single line. The
// bound also serves as the timeout of a single exchange.
void SyncBeforeTheDay(Program& kiv, long boundMs, std::string& err) {
    if (ReadSyncSettings(kiv).url.empty()) return;
    SyncRunOptions options;
    options.timeoutMs = boundMs;
    options.boundMs = boundMs;
    std::string report;
    if (RunSync(kiv, options, report) == 0) return;
    // The reason is the first line that is no count and no warning.
    for (std::size_t at = 0; at < report.size();) {
        std::size_t end = report.find('\n', at);
        std::string line = report.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? report.size() : end + 1;
        // If the report holds a plain HTTP warning, then "another sync of this data folder is
        // running", the first line is passed over and the second one is given to the caller.
        if (line.rfind("Sync: ", 0) == 0 || line.find("warning:") != std::string::npos) continue;
        err += line + "\n";
        return;
    }
}

// Goes from what costs nothing to what lasts: the arguments are checked, the password obtained,
// the calendar found on the server, and only then are the password and kiv.ini written. A wrong
// URL or password therefore leaves the earlier settings as they were.
int SetUpSync(Program& kiv, const SyncSettings& given, std::string& err) {
    std::optional<ServerUrl> url = ParseServerUrl(given.url);
    if (!url) {
        err += "kiv sync: '" + given.url + "' is no http:// or https:// URL\n";
        return kRefused;
    }
    if (given.user.empty()) {
        err += "kiv sync: --setup needs --user NAME\n";
        return kRefused;
    }
    WarnIfPlain(*url, err);
    std::optional<Modules> modules = LoadModules(err);
    if (!modules) return kFailed;
    Credentials who;
    who.user = given.user;
    who.caFile = given.caFile;
    // A typed password is stored in the Secret Service below. With a command, the command itself
    // is saved and its password is not.
    bool asked = given.passwordCommand.empty();
    if (asked) {
        if (!ReadHiddenLine("Password for " + given.user + " at " + url->Origin() + ": ", who.password)) {
            err += "kiv sync: there is no terminal to ask the password on: name a --password-command\n";
            return kRefused;
        }
    } else if (!PasswordFromCommand(given.passwordCommand, who.password, err)) {
        return kFailed;
    }
    CalDavClient client = ClientOver(*modules->net, who);
    Discovery found = client.Discover(*url);
    if (!found.several.empty()) {
        err += "kiv sync: the user has several calendars; set up one of them by its URL:\n";
        for (const CalendarChoice& c : found.several)
            err += "  " + c.url + (c.name.empty() ? "" : "  (" + c.name + ")") + "\n";
        return kRefused;
    }
    if (!found.calendar) {
        err += "kiv sync: " + found.error + "\n";
        return kFailed;
    }
    // Discovery may lead from the given URL to another one. This text becomes both the key of the
    // stored password and the URL in kiv.ini, so that the lookup in a later run finds it.
    std::string calendar = found.calendar->Text();
    if (asked) {
        KivSyncBytes why{};
        int stored = modules->net->storePassword(calendar.c_str(), given.user.c_str(), who.password.c_str(), &why);
        std::string reason = Taken(*modules->net, why);
        if (!stored) {
            err += "kiv sync: the password could not be stored in the Secret Service: " + reason + "\n";
            return kFailed;
        }
    }
    // Empty values are passed as well: an old PasswordCommand left in place would be preferred to
    // the password just stored.
    bool written = kiv.privateProfile().WriteStrings(
        kSection,
        {{"URL", calendar}, {"User", given.user}, {"PasswordCommand", given.passwordCommand}, {"CAFile", given.caFile}});
    if (!written) {
        err += "kiv sync: kiv.ini could not be written\n";
        return kFailed;
    }
    err += "kiv sync: set up with the calendar " + calendar + "\n";
    return 0;
}

}  // namespace kiv
