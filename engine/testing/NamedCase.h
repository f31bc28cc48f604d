// Readable names for the cases of a parameterised suite. A case struct that starts from
// NamedCase prints as its name (in a failure's "GetParam() = ..." and in CTest's list),
// not as a dump of its bytes, and CaseName turns the name into the test's own name:
//
//   struct StopCase : qe::NamedCase {
//       void (*stop)(qe::Node*);
//   };
//   INSTANTIATE_TEST_SUITE_P(AllWays, StopTest,
//                            ::testing::Values(StopCase{"StopAll", ...}, StopCase{"Cleanup", ...}),
//                            qe::CaseName());
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <concepts>
#include <ostream>
#include <string>

namespace qe {

struct NamedCase {
    const char* name = "";
};

// Found through the case's base class, and chosen over GoogleTest's byte printer.
template <class T>
requires std::derived_from<T, NamedCase>
void PrintTo(const T& c, std::ostream* os) {
    *os << c.name;
}

// The case's name with every character GoogleTest does not allow in a name made '_'.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        std::string out = info.param.name;
        for (char& c : out) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return out.empty() ? std::to_string(info.index) : out;
    }
};

}  // namespace qe
