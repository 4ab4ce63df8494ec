#pragma once
#include <type_traits>

#include "ansi/arithmetic.hpp"

namespace glimvora::testing {

// Runs `check(arithmetic, name)` for each build's arithmetic: the tables of
// the interpreter hold for every build, but in the rows where they name why
// the DOS build differs.
template <class Check>
void for_each_arithmetic(Check check) {
  check(ansi::WideArithmetic{}, "wide arithmetic");
  check(ansi::DosArithmetic{}, "DOS arithmetic");
}

template <class Arithmetic>
constexpr bool is_dos = std::is_same_v<Arithmetic, ansi::DosArithmetic>;

}  // namespace glimvora::testing
