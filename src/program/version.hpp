#pragma once

// The program's version, as the build's project() sets it ("0.1.0").
const char* program_version();
