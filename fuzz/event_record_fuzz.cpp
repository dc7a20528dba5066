// The event record decoder on any 61 bytes, and the overlay a partial last record makes.
// Input: one byte giving how many bytes the overlay copies (0..61), the 61 bytes of the
// record, then the 61 bytes of the record the overlay starts from (both filled with zeros
// when the input is short).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "store/event_record.h"
#include "support/fuzz_check.h"

namespace kiv::fuzz {
namespace {

EventBytes TakeRecord(const std::uint8_t*& data, std::size_t& size) {
    EventBytes bytes{};
    std::size_t got = std::min(size, bytes.size());
    if (got > 0) std::memcpy(bytes.data(), data, got);
    data += got;
    size -= got;
    return bytes;
}

bool SameFrom(const EventBytes& a, const EventBytes& b, std::size_t from) {
    return std::equal(a.begin() + static_cast<std::ptrdiff_t>(from), a.end(),
                      b.begin() + static_cast<std::ptrdiff_t>(from));
}

void CheckDecode(const EventBytes& bytes) {
    const EventRecord record = DecodeEvent(bytes);
    Require(record.notice.size() <= kNoticeFieldSize, "the notice stays inside its field");
    Require(record.notice.find('\0') == std::string::npos, "the notice ends at its first zero");
    Require(std::memcmp(record.notice.data(), bytes.data(), record.notice.size()) == 0,
            "the notice is the field's first bytes");

    const EventBytes again = EncodeEvent(record);
    Require(SameFrom(again, bytes, kInUseOffset), "every field after the notice survives a round trip");
    const EventRecord reread = DecodeEvent(again);
    Require(reread.notice == record.notice.substr(0, kNoticeMaxLength), "a written notice is cut to 42");
    Require(again[kNoticeMaxLength] == 0, "every written notice ends with its zero");
    EventRecord cut = record;
    cut.notice = reread.notice;
    Require(reread == cut, "a written record reads back as it was");
}

void CheckOverlay(std::size_t count, const EventBytes& bytes, const EventBytes& start) {
    EventRecord record = DecodeEvent(start);
    OverlayEventBytes(record, bytes.data(), count);
    if (count == kEventRecordSize) {
        Require(record == DecodeEvent(bytes), "a whole overlay is a decode");
        return;
    }
    // The record's layout holds its notice up to the first zero; the field's bytes after
    // it are not part of the record and read as zeros.
    EventBytes expected = start;
    auto field = expected.begin() + static_cast<std::ptrdiff_t>(kNoticeOffset);
    std::fill(std::find(field, field + kNoticeFieldSize, 0), field + kNoticeFieldSize, 0);
    std::memcpy(expected.data(), bytes.data(), count);
    EventRecord merged = DecodeEvent(expected);
    Require(record == merged, "an overlay replaces only its first bytes");
}

}  // namespace
}  // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    std::size_t count = size > 0 ? data[0] % (kEventRecordSize + 1) : 0;
    if (size > 0) {
        ++data;
        --size;
    }
    const EventBytes bytes = fuzz::TakeRecord(data, size);
    const EventBytes start = fuzz::TakeRecord(data, size);
    fuzz::CheckDecode(bytes);
    fuzz::CheckOverlay(count, bytes, start);
    return 0;
}
