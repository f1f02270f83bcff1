#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>

#include "TandorCore/FileIdentity.hpp"
#include "TandorReview/MoveRecord.hpp"
#include "TandorReview/SortingPlan.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {

// One line of "sorting.journal": a step of a sorting move, written as it
// happens and read back by the next load. Each form is written and read here
// only, so that lines already on a disk keep loading:
//
//   {"planned": record, "recent": destination}   a move about to happen
//   {"copying": id, "copy": identity}            its copy to another disk exists
//   {"copied": id, "copy": identity}             that copy is complete
//   {"abandoned": id}                            a planned move that did not happen
//   {"move": record, "recent": destination}      a move that happened
class SortingJournalLine {
  public:
    struct Planned {
        SortingPlan plan;
    };
    // The top entry of a move's copy to another disk, made or complete.
    struct CopyAnnounced {
        UUID id;
        FileIdentity copy;
        bool complete = false;
    };
    struct Abandoned {
        UUID id;
    };
    // A move that happened into destination (cleaned).
    struct Moved {
        MoveRecord record;
        std::string destination;
    };
    using Step = std::variant<Planned, CopyAnnounced, Abandoned, Moved>;

    explicit SortingJournalLine(Step step) : step_(std::move(step)) {}

    const Step& step() const { return step_; }

    nlohmann::json encoded() const;
    // Throws DecodingError when the line is none of the forms above.
    static SortingJournalLine decode(const nlohmann::json& line);

  private:
    Step step_;
};

}  // namespace tandor
