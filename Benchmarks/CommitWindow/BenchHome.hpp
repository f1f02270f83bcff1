#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TandorReview/ReviewPile.hpp"

namespace tandor::bench {

// Where the parent made the put-back run's folder, or the swipe run's sorting
// folder, on the other disk.
constexpr auto awayVariable = "TANDOR_BENCH_AWAY";

// The run's home: a fresh one, with the settings and caches in it too.
std::string makeHome();

// Writes that many small files into home, synced: their entries for the pile.
std::vector<ReviewPile::Entry> writeFiles(const std::string& home, int files);

// Writes files of size bytes, name-0 … name-<count - 1>, into folder; a
// file from 64 kB on is allocated rather than written.
void writeFolder(const std::string& folder, const char* name, int count, std::int64_t size);

// A home of about files files, spread as a lived-in one: caches of many
// small files, code projects with their packages, mail, documents, pictures,
// music and downloads, nine hundred of the 71,000 of a megabyte or more.
void writeHome(const std::string& home, int files);

// A fresh folder in /dev/shm, another disk than the home's in /var/tmp, for
// the child to find in awayVariable.
std::string makeAway();

}  // namespace tandor::bench
