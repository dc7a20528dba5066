// Numbers typed into dialog fields, read the way every Kiv dialog reads them.
#pragma once

#include <string_view>

namespace kiv {

// Reads text like atol: leading white space skipped, an optional sign, then digits up to the
// first other character. Empty or non-numeric text reads as 0. A number beyond the range of
// long reads as the nearest end of that range.
long ReadNumber(std::string_view text);

// A typed year: 91 to 99 stand for 1991 to 1999 (the years Kiv was first used in); any other
// value counts as typed, limited to the range of int.
int FullYear(long typed);

}  // namespace kiv
