// The manual page of the game binary, in troff (man(7)), made from the same flag table as
// --help so the two cannot drift apart.
#pragma once

#include <string>

// The whole page for section 6 (games), with `version` and the release's `date`
// (YYYY-MM-DD) in its header.
std::string quorbleManPage(const std::string& version, const std::string& date);
