#pragma once
// The program's name, version and notice years, as the About box and --version show them.
inline constexpr char kProductName[] = "ZQ Viewer";
inline constexpr char kVersion[] = "1.0";
inline constexpr char kYears[] = "2026";
