// The rows of the benchmark's table.
#pragma once

#include <functional>
#include <string>

namespace vorlex::bench {

// One run of a job; false when it failed.
using Job = std::function<bool()>;

// Adds a row. The two jobs take turns, so that whatever else the machine does slows both alike. The ratios of the rows
// that are `averaged` make up the geometric mean at the foot of the table.
void compare(const std::string& name, Job ours, const std::string& yardstick_name, Job yardstick,
             bool averaged = false);

void add_thumbnail_rows();
void add_toolkit_rows();

}  // namespace vorlex::bench
