// The device model's rules: what a configuration command replaces, and the sections as the
// running configuration shows them.
#pragma once

#include <string>
#include <vector>

#include "exercises/sim.hpp"
#include "exercises/sim_parse.hpp"

namespace pv::sim {

// Sets one configuration line: it takes the place of the lines of its identity; a "no" form
// removes them (an ordered list's "no" removes the whole list) and stands for the removal,
// except where it removed an entry. False when the model is full; `removed` is set when a
// line was taken away.
bool set_line(std::vector<Line>& lines, Line line, Pattern::Kind kind, bool negated,
              bool* removed = nullptr);

// The header of the virtual terminal lines `from` to `to` ("line vty 0 15", "line vty 5").
std::string vty_header(size_t from, size_t to);

// The lines the running configuration shows: all but the removals a device does not show.
std::vector<Line> shown_lines(const std::vector<Line>& lines);

// The sections as the device shows them: virtual terminal lines kept one by one are
// shown, and graded, as ranges of lines configured alike ("line vty 0 15").
std::vector<Section> shown_sections(const Device& dev);
// The sections as the result reads them: as shown, except that each setting of the virtual
// terminal lines counts over the ranges of neighbouring lines that have it alike, whatever
// else differs ("password R3mote" on lines 0 to 15 while "login" stands on 0 to 4 only).
std::vector<Section> graded_sections(const Device& dev);

// A rule of the device that refuses a command in a section, as its message; "" when none.
std::string refusal(const Device& dev, const Section* section, const Line& line, bool negated);
// What a command does beyond its own line (joining a VRF drops the address); its message.
std::string side_effects(const Device& dev, Section* section, const Line& line, bool negated);

}  // namespace pv::sim
