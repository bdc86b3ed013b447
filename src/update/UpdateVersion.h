#pragma once

#include <QString>

// The program's own version: the project's version in the top
// CMakeLists.txt, written into ProgramVersion.cpp by the build.
extern const QString kProgramVersion;

// Compares two versions component by component (split at '.') as whole
// numbers, so that 1.10.0 is newer than 1.3.0. Missing components count as 0
// (1.3 equals 1.3.0); leading zeros do not count; blanks around the version
// are ignored. A component that is not all digits compares by its leading
// digits and then by the rest as text, so "1.3.0b" follows "1.3.0" and an
// empty or unreadable version is older than any real one.
// Returns < 0 when a is older than b, 0 when equal, > 0 when newer.
int CompareVersions(const QString &a, const QString &b);
