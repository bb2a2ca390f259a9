#pragma once

// A core dump of the program would hold the database password and whatever else it had in
// memory, readable by anyone who finds the file: the programs forbid them at start.
// Answers false when the system refused (the program goes on).
bool DisableCoreDumps();
