#pragma once
// New random GUIDs in their standard text form: 32 lower-case hexadecimal digits
// in groups of 8-4-4-4-12 joined by hyphens.
#include <string>

std::string NewGuidText();
