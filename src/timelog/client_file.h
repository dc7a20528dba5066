// The client file kiv.cli: 123-byte ClientRecords addressed by job number (record n at
// byte 123 * n), record 0 a header that is never in use. Clients are only appended; a
// deleted client's record stays in place, blanked, so no number is ever used twice.
//
// Every operation opens the file, works through CurrentClient and closes it again. The
// writes are read-modify-writes of kiv.cli: their callers hold the data folder's lock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "timelog/timelog_state.h"

namespace kiv {

struct Program;

inline constexpr std::size_t kClientRecordSize = 123;
using ClientBytes = std::array<std::uint8_t, kClientRecordSize>;

// The longest text each field holds (its size less the terminating zero).
inline constexpr std::size_t kClientNameMax = 30;
inline constexpr std::size_t kClientPhoneMax = 17;
inline constexpr std::size_t kClientContactMax = 30;
inline constexpr std::size_t kClientDescriptionMax = 30;

ClientBytes EncodeClient(const ClientRecord& record);
ClientRecord DecodeClient(const std::uint8_t* bytes);
// Empties the texts and sets every number, the in-use flag among them, to 0.
void ClearClient(ClientRecord& record);

// Reads record n into CurrentClient. 1 when all 123 bytes arrived, else 0 (CurrentClient
// is then as it was).
int ReadClient(Program& kiv, std::int32_t n);
// Writes CurrentClient as record n (n > 0: the header is never overwritten). 1 when all
// 123 bytes were written and the file closed cleanly, else 0.
int RewriteClient(Program& kiv, std::int32_t n);
// Writes CurrentClient after the last whole record, numbered as the record it becomes (a
// damaged partial tail is overwritten, the header never). The new number, or 0 when the
// record did not reach the file whole (the number of CurrentClient is then as it was).
std::int32_t AppendClient(Program& kiv);

// The work log of a client: "C" + the number + ".clm".
std::string ClientLogName(std::int32_t number);

}  // namespace kiv
