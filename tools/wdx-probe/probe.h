// What every wdx-probe subcommand shares: its arguments and how it reports misuse.
#pragma once

#include <span>
#include <string>

namespace wdx::probe {

// The arguments after the subcommand's name.
using Args = std::span<const std::string>;

// Thrown by a subcommand whose arguments do not fit; the dispatcher prints the usage.
struct UsageError {};

}  // namespace wdx::probe
