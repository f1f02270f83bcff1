#pragma once

#include <chrono>
#include <cstddef>

namespace tandor::bench {

// The children of commit-window-bench: each is this program again, started
// by the parent with its argument and a count in a home the parent made, and
// shows the application's window, drawing all the time, while it does what
// it times. Each prints its figures on standard output and ends with
// std::_Exit, since tearing down is not part of the figures.

// The files each cycle of a memory run puts on the pile.
constexpr int memoryPileFiles = 5000;
// How long a memory run's step waits after its end before the resident
// memory is read: the application gives back what a job freed a moment after
// it ends.
constexpr std::chrono::seconds memorySettling{3};
constexpr std::size_t historyCycles = 3;

// The commit child: the application's window in the home the parent made,
// drawing all the time, and one commit of the files. Prints "<gap ms> <commit s>".
int commitInWindow(int argc, char** argv, int files);

// The put-back child: the window drawing all the time on the History screen
// in the home the parent made, and History putting the folder back from the
// other disk. Prints "<gap ms> <put-back s> <stretch ms>", from the click to
// the history showing the record as put back.
int putBackInWindow(int argc, char** argv, int megabytes);

// The history child: the window drawing all the time on the History screen
// in the home the parent made, and the steps of a history run on the files.
int historyInWindow(int argc, char** argv, int files);

// The scan child: the window drawing all the time on the Results screen in
// the home the parent made, and a scan of a home of about files files.
int scanInWindow(int argc, char** argv, int files);

// The photos child: the window drawing all the time in the home the parent
// made, a scan of its photos, their search on the Duplicates tab, and the
// first open of Similar photos until its first picture shows.
int photosInWindow(int argc, char** argv, int photos);

// The swipe child: the window drawing all the time in the home the parent
// made, with a folder of files small files in Downloads and the sorting
// folder the parent made on the other disk as the Move destination: a scan,
// Swipe's decks, the Downloads deck, Swipe up on the folder, which moves it to
// the other disk, and its undo, which moves it back.
int swipeInWindow(int argc, char** argv, int files);

// The duplicates child: the window drawing all the time in the home the
// parent made, with that many identical copies of a file of a megabyte: a
// scan and the search on the Duplicates tab.
int duplicatesInWindow(int argc, char** argv, int copies);

// The memory child: the window drawing all the time on the History screen
// in the home the parent wrote, and cycles of what a long day does there: a
// scan, the pile's files onto the pile, their commit and Restore All.
int memoryInWindow(int argc, char** argv, int cycles);

// The fresh start after a memory run: the window on the History screen in
// the same home with the same history, idle, then a scan.
int freshInWindow(int argc, char** argv, int);

// A child by the argument that starts it.
struct Child {
    const char* argument;
    int (*run)(int argc, char** argv, int count);
};

constexpr auto commitChild = "--commit-in-window";
constexpr auto putBackChild = "--put-back-in-window";
constexpr auto historyChild = "--history-in-window";
constexpr auto scanChild = "--scan-in-window";
constexpr auto photosChild = "--photos-in-window";
constexpr auto swipeChild = "--swipe-in-window";
constexpr auto duplicatesChild = "--duplicates-in-window";
constexpr auto memoryChild = "--memory-in-window";
constexpr auto freshChild = "--memory-fresh-in-window";

constexpr Child children[] = {
    {commitChild, commitInWindow},         {putBackChild, putBackInWindow},
    {historyChild, historyInWindow},       {scanChild, scanInWindow},
    {photosChild, photosInWindow},         {swipeChild, swipeInWindow},
    {duplicatesChild, duplicatesInWindow}, {memoryChild, memoryInWindow},
    {freshChild, freshInWindow},
};

}  // namespace tandor::bench
