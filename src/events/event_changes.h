// Storing what the user changed in the event dialogs: an added or edited event, and a
// deletion with or without its copy in the old-event file. Each works on CurrentEvent and
// tells the user, in a box owned by `owner`, when the change did not reach the disk whole.
#pragma once

#include <cstdint>

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// The caption of the boxes that report a change that was not stored.
inline constexpr const char* kChangeMessageCaption = "Date Kiv";
inline constexpr const char* kNotSavedText = "Your Event Was NOT Saved";
inline constexpr const char* kNotDeletedText = "Your Event Was NOT Deleted";
inline constexpr const char* kNotCopiedText = "Your Event Was NOT Copied To The Old Event File";

// Stores CurrentEvent as a new event: after the last record when SaveEventOrder is on,
// else in the first free record. True when it was stored whole.
bool StoreAddedEvent(Program& kiv, WindowHandle owner);

// Rewrites record n with CurrentEvent. True when it was stored whole.
bool StoreEditedEvent(Program& kiv, WindowHandle owner, std::int32_t n);

// Frees record n as DeleteChoice says, CurrentEvent holding the event shown: for "Delete
// && Save" the event is first added to the old-event file. When that copy fails the event
// is not deleted either; a missing old-event file only makes the copy do nothing (start-up
// makes the file again). True when record n was freed.
bool DeleteShownEvent(Program& kiv, WindowHandle owner, std::int32_t n);

}  // namespace kiv
