#pragma once

#include <memory>

// A level's document by name only, for the headers of screens that pass it
// on: the whole file interface is for the files that read and write it.
class LevelData;

// Every screen working on one level holds the same document.
using LevelDataRef = std::shared_ptr<LevelData>;
