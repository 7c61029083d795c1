// The device model's outputs: what the show commands and the other exec commands print.
#pragma once

#include <string>
#include <vector>

#include "exercises/sim.hpp"
#include "exercises/sim_parse.hpp"

namespace pv::sim {

std::string running_config(const Device& dev);
// The output of a privileged command (show, copy ...) of the given expanded words.
std::string priv_output(const Device& dev, const Pattern& p, const std::vector<std::string>& words);

}  // namespace pv::sim
